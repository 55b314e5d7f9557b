/*
 * Tells whether a text is a numeric IP address by letting the C library parse it: a colon sends it
 * to the IPv6 reader, its absence to the IPv4 one.
 */
#include "collect/bindaddress.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace nettarin::collect {

bool isIpAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed) {
        // inet_aton() would accept an address followed by a blank and more text.
        if (c.unicode() > 0x7e || c.isSpace())
            return false;
    }
    QByteArray address = trimmed.toLatin1();
    if (address.contains(':')) {
        // The scope after '%' names an interface, which need not exist yet.
        if (const qsizetype percent = address.indexOf('%'); percent >= 0)
            address.truncate(percent);
        in6_addr six{};
        return ::inet_pton(AF_INET6, address.constData(), &six) == 1;
    }
    in_addr four{};
    return ::inet_aton(address.constData(), &four) != 0;
}

} // namespace nettarin::collect
