// The bytes of requests, and the requests that are refused.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "RealHttpTest.h"

using namespace ::testing;

namespace {

class HttpServiceTest : public RealHttpTest {
protected:
    void ExpectRefused(const HttpReqInfo& request) {
        const unsigned long task = Start(request);
        EXPECT_GT(task, 0u);
        EXPECT_FALSE(answer.has_value());
        ExpectEnd(kHttpBadRequest, 0);
        EXPECT_EQ(answeredTask, task);
        EXPECT_THAT(server.Requests(), IsEmpty());
        EXPECT_THAT(log.Lines(), Contains(Error(HasSubstr("Refused a request"))));
    }
};

TEST_F(HttpServiceTest, APostCarriesItsBodyAsJsonWithItsHeadersAndQuery) {
    HttpReqInfo request = Post("/ad/search?a=1", "{\"k\":\"\xC3\xA4\"}");
    request.m_mapHeader["x-orvi-client-sessionid"] = {"77"};
    request.m_mapHeader["x-many"] = {"one", "two"};
    request.m_mapQuery["b c"] = {"d&e=f", "\xC3\xBC"};

    const RawHttpRequest arrived = Exchange(request);

    EXPECT_EQ(arrived.method, "POST");
    EXPECT_EQ(arrived.target, "/ad/search?a=1&b%20c=d%26e%3Df&b%20c=%C3%BC");
    EXPECT_EQ(arrived.body, request.m_strBody);
    EXPECT_EQ(arrived.Header("Content-Type"), "application/json");
    EXPECT_EQ(arrived.Header("x-orvi-client-sessionid"), "77");
    EXPECT_EQ(arrived.Header("x-many"), "one, two");
    EXPECT_EQ(arrived.Header("Accept-Encoding"), "identity");
    server.Answer(arrived.connection, 200, "");
    ExpectEnd(kHttpOk, 200);
}

TEST_F(HttpServiceTest, AGetHasNoBody) {
    HttpReqInfo request = Post("/picture", "ignored");
    request.m_enMethod = kHttpGet;

    const RawHttpRequest arrived = Exchange(request);

    EXPECT_EQ(arrived.method, "GET");
    EXPECT_EQ(arrived.body, "");
    EXPECT_EQ(arrived.Header("Content-Length"), "");
    server.Answer(arrived.connection, 200, QByteArray("a\0b", 3));
    ExpectEnd(kHttpOk, 200, std::string("a\0b", 3));
}

TEST_F(HttpServiceTest, CookiesAreNeitherKeptNorSent) {
    server.Answer(Exchange(Post("/")).connection, 200, "", "Set-Cookie: a=b; Path=/\r\n");
    ExpectEnd(kHttpOk, 200);

    EXPECT_EQ(Exchange(Post("/")).Header("Cookie"), "");
}

TEST_F(HttpServiceTest, AnswersAreNotKept) {
    HttpReqInfo request = Post("/");
    request.m_enMethod = kHttpGet;
    for (const char* body : {"first", "second"}) {
        server.Answer(Exchange(request).connection, 200, body, "Cache-Control: max-age=1000\r\n");
        ExpectEnd(kHttpOk, 200, body);
    }
}

TEST_F(HttpServiceTest, ProxyOfTheEnvironmentIsNotUsed) {
    CRawHttpServer proxy;
    ASSERT_TRUE(proxy.Listen());
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY"}) {
        qputenv(name, QByteArray::fromStdString(proxy.Url()));
    }

    server.Answer(Exchange(Post("/")).connection, 200, "direct");

    ExpectEnd(kHttpOk, 200, "direct");
    EXPECT_EQ(proxy.ConnectionCount(), 0);
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY"}) {
        qunsetenv(name);
    }
}

TEST_F(HttpServiceTest, PasswordFileOfTheUserIsNotUsed) {
    const QTemporaryDir home;
    QFile file(home.filePath(QStringLiteral(".netrc")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("machine 127.0.0.1 login me password secret\n");
    file.close();
    const QByteArray before = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());

    EXPECT_EQ(Exchange(Post("/")).Header("Authorization"), "");

    qputenv("HOME", before);
}

TEST_F(HttpServiceTest, AnAnswerInChunksIsPutTogether) {
    const int line = Exchange(Post("/")).connection;
    server.Write(line, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n");
    server.Write(line, "2\r\nde\r\n0\r\n\r\n");

    ExpectEnd(kHttpOk, 200, "abcde");
}

TEST_F(HttpServiceTest, AnAnswerThatEndsWithItsConnectionIsWhole) {
    const int line = Exchange(Post("/")).connection;
    server.Write(line, "HTTP/1.1 200 OK\r\n\r\nto the end");
    server.HangUp(line);

    ExpectEnd(kHttpOk, 200, "to the end");
}

TEST_F(HttpServiceTest, ProgressIsCountedInBytes) {
    std::vector<double> up;
    std::vector<double> down;
    http->Start(
        Post("/", std::string(1000, 'x')), [this](unsigned long, const HttpRspInfo& response) { answer = response; },
        &guard, kHttpWorkPoolDefault, [&](double done, double) { up.push_back(done); },
        [&](double done, double) { down.push_back(done); });
    EXPECT_THAT(up, IsEmpty());
    server.Answer(Arrived().connection, 200, QByteArray(2000, 'y'));

    ExpectEnd(kHttpOk, 200, std::string(2000, 'y'));
    EXPECT_THAT(up, Contains(1000));
    EXPECT_THAT(down, Contains(2000));
}

/// Runs an event loop in a callback. It lives outside the callback, which may be destroyed before the loop ends.
struct LoopInCallback {
    void Run() {
        if (!begun) {
            begun = true;
            loop.exec();
            heldAfterLoop = !held.expired();
        }
    }

    QEventLoop loop;
    bool begun = false;
    std::weak_ptr<int> held;
    std::optional<bool> heldAfterLoop;
};

TEST_F(HttpServiceTest, AProgressCallbackMayWaitForTheEndInALoopOfItsOwn) {
    LoopInCallback inside;
    auto owned = std::make_shared<int>(0);
    inside.held = owned;
    // A task after the response ends the loop, when the exchange is already destroyed.
    const auto onAnswer = [&](unsigned long, const HttpRspInfo& response) {
        answer = response;
        QTimer::singleShot(0, &inside.loop, &QEventLoop::quit);
    };
    http->Start(Post("/"), onAnswer, &guard, kHttpWorkPoolDefault, nullptr,
                [&inside, owned = std::move(owned)](double, double) { inside.Run(); });
    server.Answer(Arrived().connection, 200, QByteArray(1000, 'x'));

    EXPECT_TRUE(WaitUntil([&] { return inside.heldAfterLoop.has_value(); }));

    EXPECT_EQ(inside.heldAfterLoop, true);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->m_nResult, kHttpOk);
    EXPECT_TRUE(WaitUntil([&] { return inside.held.expired(); }));
    ExpectItGoesOn();
}

TEST_F(HttpServiceTest, WhatACallbackThrowsIsLoggedAndGoesNoFurther) {
    http->Start(
        Post("/"), [](unsigned long, const HttpRspInfo&) { throw std::runtime_error("out of a callback"); }, &guard,
        kHttpWorkPoolDefault, nullptr, nullptr);
    server.Answer(Arrived().connection, 200, "");

    EXPECT_TRUE(WaitUntil([this] { return http->RunningCount() == 0; }));
    EXPECT_TRUE(WaitUntil(
        [this] { return Value(log.Lines(), Contains(Error("A request's callback threw: out of a callback"))); }));
    ExpectItGoesOn();
}

TEST_F(HttpServiceTest, AGuardThatGoesEndsTheExchangeAtTheServerToo) {
    auto other = std::make_unique<QObject>();
    bool called = false;
    http->Start(
        Post("/"), [&](unsigned long, const HttpRspInfo&) { called = true; }, other.get(), kHttpWorkPoolDefault,
        nullptr, nullptr);
    const int line = Arrived().connection;

    other.reset();

    EXPECT_EQ(http->RunningCount(), 0);
    EXPECT_TRUE(WaitUntil([&] { return !server.IsOpen(line); }));
    EXPECT_FALSE(called);
}

/// Runs tasks before all events that wait.
class CEagerPoster : public QObject, public IPoster {
public:
    void Post(QPointer<QObject> context, std::chrono::milliseconds /*delay*/, std::function<void()> task) override {
        m_tasks.emplace_back(std::move(context), std::move(task));
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }

protected:
    void customEvent(QEvent* /*event*/) override {
        const auto [context, task] = std::move(m_tasks.front());
        m_tasks.pop_front();
        if (context) {
            task();
        }
    }

private:
    std::deque<std::pair<QPointer<QObject>, std::function<void()>>> m_tasks;
};

TEST_F(HttpServiceTest, AllProgressComesBeforeTheResultWhenThePosterIsEager) {
    CEagerPoster eager;
    CHttpService service(eager, environment);
    double received = 0;
    double receivedAtTheEnd = 0;
    service.Start(
        Post("/"),
        [&](unsigned long, const HttpRspInfo& response) {
            answer = response;
            receivedAtTheEnd = received;
        },
        &guard, kHttpWorkPoolDefault, nullptr, [&received](double done, double) { received = done; });
    server.Answer(Arrived().connection, 200, QByteArray(1 << 20, 'x'));

    ASSERT_TRUE(WaitUntil([this] { return answer.has_value(); }));
    EXPECT_EQ(receivedAtTheEnd, 1 << 20);
}

TEST_F(HttpServiceTest, AGuardThatGoesBeforeItIsToldHearsNothing) {
    auto other = std::make_unique<QObject>();
    bool called = false;
    http->Start(
        Post("not a URL"), [&](unsigned long, const HttpRspInfo&) { called = true; }, other.get(), kHttpWorkPoolDefault,
        nullptr, nullptr);

    other.reset();

    ExpectItGoesOn();
    EXPECT_FALSE(called);
}

TEST_F(HttpServiceTest, WhatComesAtOnceIsTakenInSmallParts) {
    std::vector<double> parts{0};
    http->Start(
        Post("/"), [this](unsigned long, const HttpRspInfo& response) { answer = response; }, &guard,
        kHttpWorkPoolDefault, nullptr, [&](double done, double) { parts.push_back(done); });
    const int line = Arrived().connection;
    server.Answer(line, 200, QByteArray(1 << 20, 'x'));

    ASSERT_TRUE(WaitUntil([this] { return answer.has_value(); }));
    EXPECT_EQ(answer->m_strBody.size(), size_t(1 << 20));
    double largest = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        largest = std::max(largest, parts[i] - parts[i - 1]);
    }
    EXPECT_GT(largest, 0);
    EXPECT_LE(largest, 64 << 10);
}

TEST_F(HttpServiceTest, NothingIsCalledAfterTheServicesEnd) {
    const int line = Exchange(Post("/")).connection;
    http->Start(
        Post("not a URL"), [this](unsigned long, const HttpRspInfo&) { ++calls; }, &guard, kHttpWorkPoolDefault,
        nullptr, nullptr);

    http.reset();
    server.Answer(line, 200, "late");

    EXPECT_TRUE(WaitUntil([&] { return !server.IsOpen(line); }));
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpServiceTest, PlainHttpIsForInternalBuildsAndThisMachineAlone) {
    HttpReqInfo elsewhere = Post("/");
    elsewhere.m_strUrl = "http://ads.example/";
    ExpectRefused(elsewhere);

    environment.SetRelease(true);
    ExpectRefused(Post("/"));
}

TEST_F(HttpServiceTest, InAReleaseBuildTheServerThatWasNamedIsSpokenToPlainlyAndNoOther) {
    environment.SetRelease(true);
    CRawHttpServer other;
    ASSERT_TRUE(other.Listen());
    http->AllowInsecureOrigin(QUrl(QString::fromStdString(server.Url())));

    server.Answer(Exchange(Post("/ad/search", "ask")).connection, 200, "well");
    ExpectEnd(kHttpOk, 200, "well");

    HttpReqInfo elsewhere = Post("/");
    elsewhere.m_strUrl = other.Url() + "/";
    Start(elsewhere);
    ExpectEnd(kHttpBadRequest, 0);
    // A redirect does not lead there either.
    server.Answer(Exchange(Post("/")).connection, 307, "",
                  "Location: " + QByteArray::fromStdString(other.Url()) + "/\r\n");
    ExpectEnd(kHttpRedirected, 307);
    EXPECT_EQ(other.ConnectionCount(), 0);

    // The next origin replaces the first.
    http->AllowInsecureOrigin(QUrl(QString::fromStdString(other.Url())));
    Start(Post("/"));
    ExpectEnd(kHttpBadRequest, 0);
    http->AllowInsecureOrigin(QUrl());
    Start(elsewhere);
    ExpectEnd(kHttpBadRequest, 0);
    EXPECT_THAT(server.Requests(), SizeIs(2));
    EXPECT_THAT(other.Requests(), IsEmpty());
}

TEST_F(HttpServiceTest, AMethodOfNoNameIsRefused) {
    HttpReqInfo request = Post("/");
    request.m_enMethod = HttpMethod(7);
    ExpectRefused(request);
}

struct BadUrl {
    const char* name;
    const char* url;
};

void PrintTo(const BadUrl& row, std::ostream* stream) {
    *stream << row.name;
}

class BadUrlTest : public HttpServiceTest, public WithParamInterface<BadUrl> {};

TEST_P(BadUrlTest, GetsATaskAndFailsLater) {
    HttpReqInfo request = Post("/");
    request.m_strUrl = GetParam().url;
    ExpectRefused(request);
}

INSTANTIATE_TEST_SUITE_P(Urls, BadUrlTest,
                         Values(BadUrl{"Empty", ""}, BadUrl{"PathAlone", "/ad/search"}, BadUrl{"NoHost", "https:///a"},
                                BadUrl{"File", "file:///etc/hosts"}, BadUrl{"Page", "zrclient://page/news"},
                                BadUrl{"User", "https://me:secret@a.example/"},
                                BadUrl{"Blank", "https://a.example/a b"}, BadUrl{"Break", "https://a.example/\r\nx: y"},
                                BadUrl{"NoUtf8", "https://\xFF\xFE/"},
                                BadUrl{"PortTooHigh", "https://a.example:70000/"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct BadHeader {
    const char* name;
    const char* header;
    const char* value;
};

void PrintTo(const BadHeader& row, std::ostream* stream) {
    *stream << row.name;
}

class BadHeaderTest : public HttpServiceTest, public WithParamInterface<BadHeader> {};

TEST_P(BadHeaderTest, IsNotSent) {
    HttpReqInfo request = Post("/");
    request.m_mapHeader[GetParam().header] = {GetParam().value};
    ExpectRefused(request);
}

INSTANTIATE_TEST_SUITE_P(Headers, BadHeaderTest,
                         Values(BadHeader{"Empty", "", "v"}, BadHeader{"BreakInName", "a\r\nb", "v"},
                                BadHeader{"ColonInName", "a:b", "v"}, BadHeader{"BreakInValue", "a", "v\r\nb: c"},
                                BadHeader{"Host", "Host", "other"}, BadHeader{"Length", "content-length", "0"},
                                BadHeader{"Encoding", "Transfer-Encoding", "chunked"},
                                BadHeader{"Cookie", "Cookie", "a=b"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
