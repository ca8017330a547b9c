// Pictures over a real network, from servers that keep their word and from others.
#include "picture/PictureService.h"

#include <gmock/gmock.h>

#include <map>
#include <random>

#include "RealPictureTest.h"
#include "support/SliceMeter.h"
#include "tracing/PicturesRecorder.h"
#include "tracing/TraceLog.h"

using namespace ::testing;
using namespace picture_bytes;

namespace {

using PictureServiceTest = RealPictureTest;

TEST_F(PictureServiceTest, APictureComesLaterOnceAndInItsSize) {
    Result result;
    Load(Url("/a.txt"), result, &guard);
    EXPECT_EQ(result.calls, 0);
    const RawHttpRequest request = Arrived();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/a.txt");
    EXPECT_EQ(request.Header("cookie"), "");
    // Name and content type have no effect.
    Answer(request.connection, Png(), "Content-Type: text/plain\r\nSet-Cookie: a=b\r\n");

    ASSERT_TRUE(WaitFor(result));
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.picture->frames[0].image.size(), QSize(30, 15));
}

TEST_F(PictureServiceTest, EveryFormatIsTakenAndAGifMoves) {
    EXPECT_TRUE(Exchange(Png()));
    EXPECT_TRUE(Exchange(Jpeg()));
    Result result;
    Load(Url("/gif"), result, &guard);
    Answer(Arrived().connection, Gif(7));
    ASSERT_TRUE(WaitFor(result));
    ASSERT_TRUE(result.picture);
    EXPECT_THAT(result.picture->frames, SizeIs(7));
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

TEST_F(PictureServiceTest, AReleaseSpeaksPlainlyToTheOneServerThatWasNamed) {
    environment.SetRelease(true);
    CRawHttpServer other;
    ASSERT_TRUE(other.Listen());
    const auto isRefused = [this](const QString& url) {
        Result result;
        Load(url, result, &guard);
        EXPECT_TRUE(WaitFor(result));
        return !result.picture;
    };
    const QString elsewhere = QString::fromStdString(other.Url()) + QStringLiteral("/a");
    pictures->AllowInsecureOrigin(QUrl(QString::fromStdString(server.Url())));

    EXPECT_TRUE(Exchange(Png()));
    EXPECT_TRUE(isRefused(elsewhere));
    // also not by way of the one
    EXPECT_FALSE(Exchange("", "Location: " + QByteArray::fromStdString(other.Url()) + "/a\r\n", 302));

    // the next one is in place of it
    pictures->AllowInsecureOrigin(QUrl(QString::fromStdString(other.Url())));
    EXPECT_TRUE(isRefused(Url("/a")));
    pictures->AllowInsecureOrigin(QUrl());
    EXPECT_TRUE(isRefused(elsewhere));
    EXPECT_THAT(server.Requests(), SizeIs(2));
    EXPECT_THAT(other.Requests(), IsEmpty());
}

TEST_F(PictureServiceTest, AReleaseNamesNoServerOfAnotherMachine) {
    environment.SetRelease(true);
    pictures->AllowInsecureOrigin(QUrl(QStringLiteral("http://pictures.test")));
    Result result;
    Load(QStringLiteral("http://pictures.test/a"), result, &guard);

    ASSERT_TRUE(WaitFor(result));
    EXPECT_FALSE(result.picture);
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
    // Each has a connection of its own, and so they come in any order.
    std::map<std::string, int> lines;
    const auto take = [&] {
        const RawHttpRequest request = Arrived();
        lines[request.target] = request.connection;
        return request.target;
    };
    for (int i = 0; i < 4; ++i) {
        take();
    }
    EXPECT_THAT(lines, ElementsAre(Key("/0"), Key("/1"), Key("/2"), Key("/3")));
    EXPECT_EQ(pictures->RunningCount(), 6);
    EXPECT_EQ(server.ConnectionCount(), 4);
    EXPECT_THAT(server.Requests(), SizeIs(4));

    Answer(lines["/2"], Png());
    EXPECT_EQ(take(), "/4");
    Answer(lines["/0"], "no picture");
    EXPECT_EQ(take(), "/5");
    for (const char* path : {"/1", "/3", "/4", "/5"}) {
        Answer(lines[path], Png());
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

/// The fetches as an observer sees them.
class ObservedPicturesTest : public RealPictureTest {
protected:
    ObservedPicturesTest() { Watch(); }

    void Watch() { recorder = std::make_unique<CPicturesRecorder>(*pictures, traceLog); }

    std::vector<HttpTrace> All() const {
        std::vector<HttpTrace> all;
        for (const TraceEvent& seen : traceLog.Kept()) {
            all.push_back(std::get<HttpTrace>(seen.what));
        }
        return all;
    }
    HttpTrace Last() const { return All().empty() ? HttpTrace() : All().back(); }

    CTraceLog traceLog;
    std::unique_ptr<CPicturesRecorder> recorder;
};

TEST_F(ObservedPicturesTest, AFetchIsSeenWhenItBeginsAndAheadOfItsEnd) {
    size_t seenAtEnd = 0;
    pictures->Load(Url("/a?b=1"), QSize(3, 3), false, &guard, [&](const auto&) { seenAtEnd = All().size(); });
    ASSERT_EQ(All().size(), 1u);
    EXPECT_EQ(All()[0].kind, HttpTrace::EnKind::Sent);
    Answer(Arrived().connection, Png());
    ASSERT_TRUE(WaitInRealTime([&] { return seenAtEnd > 0; }));

    EXPECT_EQ(seenAtEnd, 2u);
    const HttpTrace end = All()[1];
    EXPECT_EQ(end.kind, HttpTrace::EnKind::Answered);
    EXPECT_TRUE(end.isPicture);
    EXPECT_FALSE(end.isPost);
    EXPECT_EQ(end.task, All()[0].task);
    EXPECT_EQ(end.url, server.Url() + "/a?b=1");
    EXPECT_EQ(end.status, 200);
    EXPECT_EQ(end.bodyBytes, Png().size());
    EXPECT_EQ(end.body, "");
    EXPECT_FALSE(end.fromCache);
    EXPECT_EQ(end.refusal, "");
    EXPECT_GE(end.durationMs, 0);
}

TEST_F(ObservedPicturesTest, WhatComesFromTheDiskSaysSoAndWhetherTheServerWasAsked) {
    EXPECT_TRUE(Exchange(Png(), "Cache-Control: max-age=60\r\n"));
    Result fresh;
    Load(Url("/a"), fresh, &guard);
    ASSERT_TRUE(WaitFor(fresh));
    EXPECT_TRUE(Last().fromCache);
    EXPECT_EQ(Last().kind, HttpTrace::EnKind::Answered);
    EXPECT_EQ(Last().status, 0);
    EXPECT_EQ(Last().bodyBytes, Png().size());

    Result tagged;
    Load(Url("/b"), tagged, &guard);
    Answer(Arrived().connection, Png(), "ETag: \"one\"\r\n");
    ASSERT_TRUE(WaitFor(tagged));
    EXPECT_FALSE(Last().fromCache);
    Result again;
    Load(Url("/b"), again, &guard);
    Answer(Arrived().connection, "", {}, 304);
    ASSERT_TRUE(WaitFor(again));
    EXPECT_TRUE(Last().fromCache);
    EXPECT_EQ(Last().status, 304);
    EXPECT_EQ(Last().bodyBytes, Png().size());
}

TEST_F(ObservedPicturesTest, AFailureIsSeenWithWhatItIsDueTo) {
    EXPECT_FALSE(Exchange("not here", {}, 404));
    EXPECT_EQ(Last().kind, HttpTrace::EnKind::Answered);
    EXPECT_EQ(Last().status, 404);
    EXPECT_EQ(Last().bodyBytes, 8u);

    EXPECT_FALSE(Exchange(Gif(301)));
    EXPECT_EQ(Last().status, 200);
    EXPECT_EQ(Last().refusal, "it has too many frames");

    Result refused;
    Load(QStringLiteral("file:///etc/hostname"), refused, &guard);
    ASSERT_TRUE(WaitFor(refused));
    EXPECT_EQ(Last().kind, HttpTrace::EnKind::Failed);
    EXPECT_EQ(Last().result, int(kHttpBadRequest));

    Result cut;
    Load(Url("/a"), cut, &guard);
    server.HangUp(Arrived().connection);
    ASSERT_TRUE(WaitFor(cut));
    EXPECT_EQ(Last().kind, HttpTrace::EnKind::Failed);
    EXPECT_EQ(Last().result, int(kHttpCut));
}

TEST_F(ObservedPicturesTest, AFetchThatNobodyWaitsForHasNoEnd) {
    auto other = std::make_unique<QObject>();
    Result result;
    Load(Url("/a"), result, other.get());
    Arrived();
    other.reset();
    ASSERT_TRUE(WaitInRealTime([this] { return pictures->RunningCount() == 0; }));

    ASSERT_EQ(All().size(), 1u);
    EXPECT_EQ(All()[0].kind, HttpTrace::EnKind::Sent);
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
