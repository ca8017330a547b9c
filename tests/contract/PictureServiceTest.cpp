// Pictures over a real network, from servers that keep their word and from others.
#include "picture/PictureService.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>
#include <random>

#include "framework/Ports.h"
#include "support/RawHttpServer.h"
#include "support/RealTime.h"
#include "support/ScriptedLog.h"
#include "support/ScriptedQueries.h"
#include "support/SliceMeter.h"
#include "unit/services/picture/PictureBytes.h"

using namespace ::testing;
using namespace picture_bytes;

namespace {

constexpr qint64 kMiB = 1 << 20;

class PictureServiceTest : public Test {
protected:
    PictureServiceTest() {
        host::Ports ports;
        ports.log = &log;
        host::Install(ports);
        environment.SetRelease(false);
        EXPECT_TRUE(server.Listen());
        Restart();
    }
    ~PictureServiceTest() override {
        pictures.reset();
        log.Forget();
        host::Uninstall();
    }

    void Restart(const CPictureService::Options& options = {}) {
        pictures.reset();
        pictures = std::make_unique<CPictureService>(environment, folder.filePath(QStringLiteral("pictures")), options);
    }

    struct Result {
        int calls = 0;
        std::shared_ptr<const Picture> picture;
    };

    void Load(const QString& url, Result& result, QObject* by, const QSize& size = QSize(30, 15)) {
        pictures->Load(url, size, true, by, [&result](const std::shared_ptr<const Picture>& picture) {
            ++result.calls;
            result.picture = picture;
        });
    }
    QString Url(const char* path) const { return QString::fromStdString(server.Url()) + QString::fromLatin1(path); }
    bool WaitFor(const Result& result) {
        return WaitInRealTime([&] { return result.calls > 0; }) &&
               WaitInRealTime([this] { return pictures->RunningCount() == 0; });
    }
    RawHttpRequest Arrived() {
        EXPECT_TRUE(WaitInRealTime([this] { return server.Requests().size() > taken; }));
        return server.Requests().size() > taken ? server.Requests()[taken++] : RawHttpRequest();
    }
    void Answer(int line, const std::string& bytes, const QByteArray& headers = {}, int status = 200) {
        server.Answer(line, status, QByteArray::fromStdString(bytes), headers);
    }

    /// Loads and answers; whether there was a picture.
    bool Exchange(const std::string& bytes, const QByteArray& headers = {}, int status = 200) {
        Result result;
        Load(Url("/a"), result, &guard);
        Answer(Arrived().connection, bytes, headers, status);
        EXPECT_TRUE(WaitFor(result));
        EXPECT_EQ(result.calls, 1);
        return result.picture != nullptr;
    }
    void ExpectItGoesOn() { EXPECT_TRUE(Exchange(Png())); }

    QTemporaryDir folder;
    CScriptedLog log;
    CScriptedEnvironment environment;
    CRawHttpServer server;
    QObject guard;
    std::unique_ptr<CPictureService> pictures;
    size_t taken = 0;
};

TEST_F(PictureServiceTest, APictureComesLaterOnceAndInItsSize) {
    Result result;
    Load(Url("/a.txt"), result, &guard);
    EXPECT_EQ(result.calls, 0);
    const RawHttpRequest request = Arrived();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/a.txt");
    EXPECT_EQ(request.Header("cookie"), "");
    // The name and the type that it is given say nothing.
    Answer(request.connection, Png(), "Content-Type: text/plain\r\nSet-Cookie: a=b\r\n");

    ASSERT_TRUE(WaitFor(result));
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.picture->frames[0].image.size(), QSize(30, 15));
}

TEST_F(PictureServiceTest, EveryFormatIsTakenAndAGifMoves) {
    EXPECT_TRUE(Exchange(Png()));
    EXPECT_TRUE(Exchange(Jpeg()));
    EXPECT_TRUE(Exchange(GoodSvg()));
    Result result;
    Load(Url("/gif"), result, &guard);
    Answer(Arrived().connection, Gif(7));
    ASSERT_TRUE(WaitFor(result));
    ASSERT_TRUE(result.picture);
    EXPECT_THAT(result.picture->frames, SizeIs(7));
}

TEST_F(PictureServiceTest, OnlyAnAnswerThatSaysAllIsWellHoldsAPicture) {
    for (const int status : {204, 206, 304, 400, 403, 404, 500, 503}) {
        EXPECT_FALSE(Exchange(status == 204 || status == 304 ? "" : Png(), {}, status)) << status;
    }
    ExpectItGoesOn();
}

TEST_F(PictureServiceTest, WhatIsNoWholePictureFails) {
    const std::vector<std::string> rows{"",
                                        "words",
                                        Png().substr(0, 50),
                                        Jpeg().substr(0, Jpeg().size() - 2),
                                        Gif(2).substr(0, 30),
                                        PngThatSays(100'000, 100'000),
                                        Gif(301),
                                        Svg("<script/>"),
                                        "<!DOCTYPE svg>" + GoodSvg()};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FALSE(Exchange(rows[i])) << i;
    }
    ExpectItGoesOn();
}

TEST_F(PictureServiceTest, AnAnswerThatIsCutFails) {
    Result result;
    Load(Url("/a"), result, &guard);
    const int line = Arrived().connection;
    server.Write(line, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray::fromStdString(Png()));
    server.HangUp(line);

    ASSERT_TRUE(WaitFor(result));
    EXPECT_FALSE(result.picture);
    ExpectItGoesOn();
}

TEST_F(PictureServiceTest, MoreThanTwentyMebibytesAreCutAsSoonAsTheyAreAnnouncedOrCome) {
    Result announced;
    Load(Url("/a"), announced, &guard);
    int line = Arrived().connection;
    server.Write(line, "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(20 * kMiB + 1) + "\r\n\r\n");
    ASSERT_TRUE(WaitFor(announced));
    EXPECT_FALSE(announced.picture);

    Result endless;
    Load(Url("/a"), endless, &guard);
    line = Arrived().connection;
    server.Write(line, "HTTP/1.1 200 OK\r\n\r\n");
    server.Flood(line, 200 * kMiB, QByteArray(16 << 10, 'x'));
    ASSERT_TRUE(WaitFor(endless));
    EXPECT_FALSE(endless.picture);
    EXPECT_LT(server.Flooded(), 48 * kMiB);
    ExpectItGoesOn();
}

TEST_F(PictureServiceTest, AServerThatTakesTooLongIsGivenUp) {
    EXPECT_EQ(CPictureService::Options().limitMillis, 10'000);
    CPictureService::Options options;
    options.limitMillis = 200;
    Restart(options);
    Result result;
    Load(Url("/a"), result, &guard);
    const int line = Arrived().connection;
    server.Write(line, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");

    ASSERT_TRUE(WaitFor(result));
    EXPECT_FALSE(result.picture);
    EXPECT_TRUE(WaitInRealTime([&] { return !server.IsOpen(line); }));
    ExpectItGoesOn();
}

TEST_F(PictureServiceTest, ARedirectIsFollowedWithinTheSameOriginAlone) {
    Result near;
    Load(Url("/a"), near, &guard);
    Answer(Arrived().connection, "", "Location: /b\r\n", 302);
    const RawHttpRequest second = Arrived();
    EXPECT_EQ(second.target, "/b");
    Answer(second.connection, Png());
    ASSERT_TRUE(WaitFor(near));
    EXPECT_TRUE(near.picture);

    EXPECT_FALSE(Exchange("", "Location: http://localhost:" + QByteArray::number(server.Port()) + "/b\r\n", 302));
    EXPECT_THAT(server.Requests(), SizeIs(taken));
}

TEST_F(PictureServiceTest, AnAddressThatIsRefusedFailsLaterAndIsNotAsked) {
    environment.SetRelease(true);
    for (const QString& url :
         {QString(), Url("/a"), QStringLiteral("file:///etc/hostname"), QStringLiteral("qrc:/kit/icon_close_16.svg"),
          QStringLiteral("zrclient://page/news"), QStringLiteral("http://pictures.test/a.png"),
          QStringLiteral("https://me:you@pictures.test/a.png")}) {
        Result result;
        Load(url, result, &guard);
        EXPECT_EQ(result.calls, 0);
        ASSERT_TRUE(WaitFor(result)) << url.toStdString();
        EXPECT_EQ(result.calls, 1);
        EXPECT_FALSE(result.picture);
    }
    EXPECT_THAT(server.Requests(), IsEmpty());
    EXPECT_THAT(log.Lines(), Contains(Info(StartsWith("Refused a picture, "))));
}

TEST_F(PictureServiceTest, AGuardThatGoesEndsItsFetchAndHearsNothing) {
    auto other = std::make_unique<QObject>();
    Result result;
    Load(Url("/a"), result, other.get());
    const int line = Arrived().connection;

    other.reset();

    EXPECT_TRUE(WaitInRealTime([&] { return !server.IsOpen(line); }));
    EXPECT_EQ(pictures->RunningCount(), 0);
    ExpectItGoesOn();
    EXPECT_EQ(result.calls, 0);
}

TEST_F(PictureServiceTest, AGuardThatGoesAtAnyMomentHearsNothing) {
    const std::string png = Png(QSize(2000, 2000));
    for (int turns = 0; turns < 40; ++turns) {
        auto other = std::make_unique<QObject>();
        Result result;
        Load(Url("/a"), result, other.get());
        server.SetHandler([&](const RawHttpRequest& request) { Answer(request.connection, png); });
        for (int i = 0; i < turns && result.calls == 0; ++i) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
        }
        const int before = result.calls;
        other.reset();
        ASSERT_TRUE(WaitInRealTime([this] { return pictures->RunningCount() == 0; })) << turns;
        EXPECT_EQ(result.calls, before);
    }
    server.SetHandler(nullptr);
    taken = server.Requests().size();
    ExpectItGoesOn();
}

TEST_F(PictureServiceTest, FourAreFetchedAtATimeAndTheOthersWaitForTheirTurn) {
    std::vector<Result> results(6);
    for (size_t i = 0; i < results.size(); ++i) {
        Load(Url(("/" + std::to_string(i)).c_str()), results[i], &guard);
    }
    std::vector<RawHttpRequest> arrived;
    for (int i = 0; i < 4; ++i) {
        arrived.push_back(Arrived());
    }
    EXPECT_EQ(pictures->RunningCount(), 6);
    EXPECT_EQ(server.ConnectionCount(), 4);
    EXPECT_THAT(server.Requests(), SizeIs(4));

    Answer(arrived[2].connection, Png());
    arrived.push_back(Arrived());
    EXPECT_EQ(arrived.back().target, "/4");
    Answer(arrived[0].connection, "no picture");
    arrived.push_back(Arrived());
    for (const size_t i : {1, 3, 4, 5}) {
        Answer(arrived[i].connection, Png());
    }

    ASSERT_TRUE(WaitInRealTime([this] { return pictures->RunningCount() == 0; }));
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].calls, 1) << i;
        EXPECT_EQ(bool(results[i].picture), i != 0) << i;
    }
}

TEST_F(PictureServiceTest, OneThatWaitsMayBeGivenUp) {
    std::vector<Result> results(5);
    auto other = std::make_unique<QObject>();
    std::vector<RawHttpRequest> arrived;
    for (size_t i = 0; i < 4; ++i) {
        Load(Url("/a"), results[i], &guard);
        arrived.push_back(Arrived());
    }
    Load(Url("/waits"), results[4], other.get());

    other.reset();
    for (const RawHttpRequest& request : arrived) {
        Answer(request.connection, Png());
    }

    ASSERT_TRUE(WaitInRealTime([this] { return pictures->RunningCount() == 0; }));
    EXPECT_EQ(results[4].calls, 0);
    EXPECT_THAT(server.Requests(), SizeIs(4));
}

TEST_F(PictureServiceTest, WhatIsFreshComesFromTheDiskAlsoInTheNextClient) {
    EXPECT_TRUE(Exchange(Png(), "Cache-Control: max-age=60\r\n"));
    Restart();
    Result result;
    Load(Url("/a"), result, &guard);

    ASSERT_TRUE(WaitFor(result));
    EXPECT_TRUE(result.picture);
    EXPECT_THAT(server.Requests(), SizeIs(1));
}

TEST_F(PictureServiceTest, WhatHasATagIsAskedForAgainAndNotSentTwice) {
    EXPECT_TRUE(Exchange(Png(), "ETag: \"one\"\r\n"));
    Result result;
    Load(Url("/a"), result, &guard);
    const RawHttpRequest again = Arrived();
    EXPECT_EQ(again.Header("if-none-match"), "\"one\"");
    Answer(again.connection, "", "ETag: \"one\"\r\n", 304);

    ASSERT_TRUE(WaitFor(result));
    EXPECT_TRUE(result.picture);
}

TEST_F(PictureServiceTest, WithoutAWordOfItsServerNothingIsKept) {
    EXPECT_TRUE(Exchange(Png()));
    EXPECT_TRUE(Exchange(Png()));
    EXPECT_EQ(server.Requests().back().Header("if-none-match"), "");
}

TEST_F(PictureServiceTest, WhatIsNoPictureIsNotKept) {
    EXPECT_FALSE(Exchange("no picture", "Cache-Control: max-age=60\r\n"));
    EXPECT_TRUE(Exchange(Png(), "Cache-Control: max-age=60\r\n"));
}

TEST_F(PictureServiceTest, ACallbackMayAskAgainThrowAndEndTheService) {
    server.SetHandler([this](const RawHttpRequest& request) { Answer(request.connection, Png()); });
    Result again;
    int calls = 0;
    pictures->Load(Url("/a"), QSize(3, 3), false, &guard, [&](const auto&) {
        ++calls;
        Load(Url("/b"), again, &guard);
        throw std::runtime_error("out of a callback");
    });
    ASSERT_TRUE(WaitFor(again));
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(log.Lines(), Contains(Error("A picture's callback threw: out of a callback")));

    pictures->Load(Url("/c"), QSize(3, 3), false, &guard, [&](const auto&) { pictures.reset(); });
    EXPECT_TRUE(WaitInRealTime([&] { return !pictures; }));
}

TEST_F(PictureServiceTest, NothingIsCalledAfterTheServicesEnd) {
    server.SetHandler([this](const RawHttpRequest& request) { Answer(request.connection, Png()); });
    std::vector<Result> results(6);
    for (Result& result : results) {
        Load(Url("/a"), result, &guard);
    }
    EXPECT_TRUE(WaitInRealTime([this] { return !server.Requests().empty(); }));
    pictures.reset();
    QCoreApplication::processEvents();

    int calls = 0;
    for (const Result& result : results) {
        calls += result.calls;
    }
    EXPECT_LT(calls, 6);
}

TEST_F(PictureServiceTest, TheMainThreadStaysFreeWhileALargePictureArrives) {
    // Noise, so that there is something to send and to decode.
    QImage noise(4000, 3000, QImage::Format_RGB32);
    std::mt19937 random(1);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            line[x] = x % 7 == 0 ? random() : 0xFF336699u + QRgb(x / 40);
        }
    }
    const QByteArray body = QByteArray::fromStdString(Encoded(noise, "jpeg"));
    EXPECT_GT(body.size(), 1 << 20);
    Result result;
    Load(Url("/large"), result, &guard, QSize(720, 540));
    const int line = Arrived().connection;

    CSliceMeter slices;
    server.Answer(line, 200, body, "Cache-Control: max-age=60\r\n");
    ASSERT_TRUE(WaitFor(result));

    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->frames[0].image.size(), QSize(720, 540));
    slices.Check();
}

}  // namespace
