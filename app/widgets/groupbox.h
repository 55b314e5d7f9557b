#pragma once

#include <QGroupBox>

namespace nettarin::app {

// A group box drawn the classic way: an etched frame whose top edge runs
// through the middle of the caption, the caption interrupting it.
class GroupBox final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupBox)
public:
    explicit GroupBox(const QString &caption, QWidget *parent = nullptr);

private:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace nettarin::app
