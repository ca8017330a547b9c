#include "http/HttpRequest.h"

#include <gmock/gmock.h>

#include <climits>

using namespace ::testing;

namespace {

TEST(HttpRequestLimitTest, IsAboutWhatWasAskedForAndAlwaysOneThatATimerCanCount) {
    const std::pair<int, int> rows[] = {
        {1, 1'000},  {10, 10'000}, {24 * 3600, 86'400'000}, {24 * 3600 + 1, 86'400'000}, {INT_MAX, 86'400'000},
        {0, 10'000}, {-1, 10'000}, {INT_MIN, 10'000}};
    for (const auto& [seconds, millis] : rows) {
        HttpReqInfo request;
        request.m_nTimeoutSeconds = seconds;
        EXPECT_EQ(http_request::TimeoutMs(request), millis) << seconds;
    }
}

struct Row {
    const char* name;
    const char* plain;
    const char* url;
    bool sent;
};

void PrintTo(const Row& row, std::ostream* stream) {
    *stream << row.name;
}

class PlainOriginTest : public TestWithParam<Row> {};

TEST_P(PlainOriginTest, IsTheOneThatAReleaseBuildSpeaksToByHttp) {
    HttpReqInfo request;
    request.m_strUrl = GetParam().url;
    std::string reason;

    const auto made =
        http_request::Make(request, false, QUrl(QString::fromLatin1(GetParam().plain), QUrl::StrictMode), reason);

    EXPECT_EQ(made.has_value(), GetParam().sent);
    EXPECT_EQ(reason.empty(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Origins, PlainOriginTest,
    Values(Row{"Itself", "http://127.0.0.1:4000", "http://127.0.0.1:4000/ad/search?a=b", true},
           Row{"Secure", "http://127.0.0.1:4000", "https://a.example/", true},
           Row{"OtherPort", "http://127.0.0.1:4000", "http://127.0.0.1:4001/", false},
           Row{"UsualPort", "http://127.0.0.1:4000", "http://127.0.0.1/", false},
           Row{"OtherName", "http://127.0.0.1:4000", "http://localhost:4000/", false},
           Row{"LongerName", "http://127.0.0.1:4000", "http://127.0.0.1.a.example:4000/", false},
           Row{"NameBeforeUser", "http://127.0.0.1:4000", "http://127.0.0.1:4000@a.example/", false},
           Row{"WithUser", "http://127.0.0.1:4000", "http://me@127.0.0.1:4000/", false},
           Row{"Backslash", "http://127.0.0.1:4000", "http://127.0.0.1:4000\\@a.example/", false},
           Row{"OtherScheme", "http://127.0.0.1:4000", "file://127.0.0.1:4000/etc/hosts", false},
           Row{"Elsewhere", "http://a.example", "http://a.example/", false},
           Row{"SecureOnePlainly", "https://127.0.0.1:4000", "http://127.0.0.1:4000/", false},
           Row{"NoneNamed", "", "http://127.0.0.1:4000/", false}, Row{"NoneNamedNoUrl", "", "", false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
