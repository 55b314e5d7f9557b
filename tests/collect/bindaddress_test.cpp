// The addresses the window takes for --bind: the same as the server's own
// reading of an address takes, case by case, in every way of writing one
// (each written here names the loopback).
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
    AddressCase{"AnotherLoopbackAddress", "127.255.255.254", true},
    AddressCase{"TwoParts", "127.1", true},
    AddressCase{"ThreeParts", "127.0.1", true},
    AddressCase{"OneNumber", "2130706433", true},
    AddressCase{"Hexadecimal", "0x7f.0.0.1", true},
    AddressCase{"Octal", "0177.0.0.1", true},
    AddressCase{"SpacesAround", " 127.0.0.1 ", true},
    AddressCase{"IPv6Loopback", "::1", true},
    AddressCase{"IPv6ZerosWritten", "0:0::1", true},
    AddressCase{"IPv6Whole", "0:0:0:0:0:0:0:1", true},
    AddressCase{"IPv4InIPv6", "::ffff:127.0.0.1", true},
    AddressCase{"IPv6WithScope", "::1%lo", true},
    AddressCase{"IPv6WithEmptyScope", "::1%", true},
    AddressCase{"APartTooLarge", "127.0.0.256", false},
    AddressCase{"FiveParts", "127.0.0.1.1", false},
    AddressCase{"IPv6TwoGaps", "::1::1", false},
    AddressCase{"IPv6InBrackets", "[::1]", false},
    AddressCase{"AHostName", "localhost", false},
    AddressCase{"Nothing", "", false},
    AddressCase{"WordsAfter", "127.0.0.1 porta", false},
    AddressCase{"ATab", "127.0.0.1\t8080", false}),
    [](const ::testing::TestParamInfo<AddressCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
