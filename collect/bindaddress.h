#pragma once

#include <QString>

namespace nettarin::collect {

// Whether `text` is an IP address the tasting room's server can listen on,
// written as people and scripts write them: IPv4 in any form the C library
// reads ("127.0.0.1", "127.1", "0x7f.0.0.1"), IPv6 with or without a scope
// ("::1", "fe80::1%eth0"), spaces around it allowed. No host name.
bool isIpAddress(const QString &text);

} // namespace nettarin::collect
