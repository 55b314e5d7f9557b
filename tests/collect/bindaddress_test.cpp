// The addresses the window takes for --bind: the same as the server's own
// reading of an address takes, case by case.
#include "collect/bindaddress.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char *name;
    const char *text;
    bool taken;
};

void PrintTo(const AddressCase &c, std::ostream *out)
{
    *out << c.name;
}

class BindAddress : public ::testing::TestWithParam<AddressCase>
{ };

TEST_P(BindAddress, IsTakenAsTheServerReadsIt)
{
    const AddressCase &c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(nettarin::collect::isIpAddress(text), c.taken);
    QHostAddress address;
    EXPECT_EQ(address.setAddress(text), c.taken);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Addresses, BindAddress, ::testing::Values(
    AddressCase{"TheLoopback", "127.0.0.1", true},
    AddressCase{"EveryAddress", "0.0.0.0", true},
    AddressCase{"TwoParts", "127.1", true},
    AddressCase{"ThreeParts", "10.1.2", true},
    AddressCase{"OneNumber", "4294967295", true},
    AddressCase{"Hexadecimal", "0x7f.0.0.1", true},
    AddressCase{"Octal", "0177.0.0.1", true},
    AddressCase{"SpacesAround", " 127.0.0.1 ", true},
    AddressCase{"IPv6Loopback", "::1", true},
    AddressCase{"IPv6Any", "::", true},
    AddressCase{"IPv6Whole", "1:2:3:4:5:6:7:8", true},
    AddressCase{"IPv4InIPv6", "::ffff:127.0.0.1", true},
    AddressCase{"IPv6WithScope", "fe80::1%lo", true},
    AddressCase{"IPv6WithEmptyScope", "fe80::1%", true},
    AddressCase{"APartTooLarge", "256.0.0.1", false},
    AddressCase{"FiveParts", "1.2.3.4.5", false},
    AddressCase{"IPv6TwoGaps", "1::2::3", false},
    AddressCase{"IPv6InBrackets", "[::1]", false},
    AddressCase{"AHostName", "localhost", false},
    AddressCase{"Nothing", "", false},
    AddressCase{"WordsAfter", "127.0.0.1 porta", false},
    AddressCase{"ATab", "127.0.0.1\t8080", false}),
    [](const ::testing::TestParamInfo<AddressCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
