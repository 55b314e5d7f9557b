#pragma once

#include <QGroupBox>

namespace nettarin::app {

// A group box drawn the classic way: an etched frame whose top edge runs
// through the middle of the caption, the caption interrupting it.
class GroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit GroupBox(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace nettarin::app
