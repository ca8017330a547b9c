#include "webview/WebAddress.h"

#include "support/ScriptedHostTest.h"

using namespace ::testing;
using namespace host::web;

namespace {

class WebAddressTest : public ScriptedHostTest {
protected:
    WebAddressTest() {
        Json::Value bridge;
        bridge["origins"].append("https://ours.test");
        bridge["origins"].append("https://ours.test:8443/");
        config.Set("web_bridge", bridge);
        domains.Set("pages", "http://127.0.0.1:7000");
    }

    bool Loads(const char* text) {
        QString reason;
        const bool loadable = IsLoadable(QString::fromUtf8(text), reason);
        EXPECT_EQ(loadable, reason.isEmpty()) << text;
        return loadable;
    }
};

TEST_F(WebAddressTest, HttpsIsLoadable) {
    EXPECT_TRUE(Loads("https://a.example/x?y#z"));
}

TEST_F(WebAddressTest, OriginIsSchemeAsciiHostAndPortOfAWebAddress) {
    const std::pair<const char*, const char*> rows[] = {{"https://a.test/x?y#z", "https://a.test:443"},
                                                        {"http://127.0.0.1/x", "http://127.0.0.1:80"},
                                                        {"https://a.test:8443", "https://a.test:8443"},
                                                        {"https://b\u00fccher.test", "https://xn--bcher-kva.test:443"},
                                                        {"ftp://a.test/", ""},
                                                        {"https:///x", ""},
                                                        {"https://user@a.test/", ""},
                                                        {"https://a.test:99999/", ""}};
    for (const auto& [text, origin] : rows) {
        EXPECT_EQ(OriginOf(QUrl(QString::fromUtf8(text))).toStdString(), origin) << text;
    }
}

TEST_F(WebAddressTest, AddressOfTheClientIsRefusedForItsScheme) {
    QString reason;
    EXPECT_FALSE(IsLoadable(QStringLiteral("zrclient://page/quotes"), reason));
    EXPECT_EQ(reason, QStringLiteral("its scheme is not allowed"));
}

TEST_F(WebAddressTest, LoopbackHttpIsLoadableInInternalBuildsOnly) {
    EXPECT_FALSE(Loads("http://127.0.0.1:7001/"));
    environment.SetRelease(false);
    EXPECT_TRUE(Loads("http://127.0.0.1:7001/"));
    EXPECT_FALSE(Loads("http://a.example/"));
}

TEST_F(WebAddressTest, TheClientsOwnServerIsLoadableInEachBuild) {
    EXPECT_TRUE(Loads("http://127.0.0.1:7000/chat"));
    EXPECT_FALSE(Loads("http://localhost:7000/chat"));
    domains.Set("pages", "http://a.example");
    EXPECT_FALSE(Loads("http://a.example/chat"));
}

TEST_F(WebAddressTest, OtherAddressesAreRefused) {
    environment.SetRelease(false);
    for (const char* text : {"",
                             "ours.test",
                             "/x",
                             "//ours.test/",
                             "file:///etc/passwd",
                             "file:///etc/x?https://ours.test",
                             "javascript:alert(1)//https://ours.test",
                             "data:text/html,https://ours.test",
                             "view-source:https://ours.test/",
                             "view-source://ours.test/",
                             "blob:https://ours.test/1",
                             "about:blank",
                             "about:srcdoc",
                             "chrome://version",
                             "chrome://gpu/ours.test",
                             "chrome-devtools://devtools/",
                             "qrc:///x",
                             "filesystem:https://ours.test/x",
                             "ftp://ours.test/",
                             "ws://ours.test/",
                             "mailto:a@ours.test",
                             "zrclient://page/quotes",
                             "https://user@ours.test/",
                             "https:///x",
                             "https://ours.test\\@b.example/",
                             " https://ours.test/",
                             "https://ours.test/\n",
                             "jar:https://ours.test!/",
                             "intent://ours.test/"}) {
        EXPECT_FALSE(Loads(text)) << text;
    }
}

TEST_F(WebAddressTest, BridgeOriginsAreTheValidEntriesAndInInternalBuildsTheOwnServer) {
    Json::Value bridge;
    for (const char* entry :
         {"https://ours.test", "https://with.test/path", "https://with.test/?q", "https://with.test/#f",
          "http://plain.test", "https://user@with.test", "with.test", "*", "https://*", ""}) {
        bridge["origins"].append(entry);
    }
    for (const Json::Value& entry : {Json::Value(7), Json::Value(Json::objectValue), Json::Value(Json::arrayValue)}) {
        bridge["origins"].append(entry);
    }
    bridge["origins"].append("https://ours.test:443/");
    bridge["origins"].append("http://127.0.0.1:9000");
    config.Set("web_bridge", bridge);
    const QStringList entries{QStringLiteral("https://ours.test:443"), QStringLiteral("http://127.0.0.1:9000")};
    EXPECT_EQ(BridgeOrigins(), entries);

    environment.SetRelease(false);
    EXPECT_EQ(BridgeOrigins(), entries + QStringList{QStringLiteral("http://127.0.0.1:7000")});
}

TEST_F(WebAddressTest, BridgeOriginsAreNoneWhenTheConfigurationIsOfAnotherShape) {
    for (const char* text :
         {"null", "[]", "7", R"({"origins":{"a":"https://ours.test"}})", R"({"origins":"https://ours.test"})"}) {
        Json::Value value;
        ASSERT_TRUE(Json::Reader().parse(std::string("[") + text + "]", value));
        config.Set("web_bridge", value[0]);
        EXPECT_EQ(BridgeOrigins(), QStringList()) << text;
    }
}

TEST_F(WebAddressTest, BridgeIsForSchemeHostAndPortThatAreEqual) {
    for (const char* text : {"https://ours.test", "https://ours.test/", "https://ours.test:443/a?b#c",
                             "HTTPS://OURS.TEST/", "https://ours.test:8443/"}) {
        EXPECT_TRUE(IsBridgeOrigin(QUrl(QString::fromUtf8(text)))) << text;
    }
}

// Addresses that look like ours.
TEST_F(WebAddressTest, BridgeIsForNoAddressThatIsOnlySimilar) {
    for (const char* text : {"https://ours.test.evil.test/",
                             "https://evilours.test/",
                             "https://evil-ours.test/",
                             "https://a.ours.test/",
                             "https://ours.tes/",
                             "https://ours.testing/",
                             "https://ours/",
                             "https://test/",
                             "https://ours.test./",
                             "https://ours.test.:443/",
                             "https://ours.test:444/",
                             "https://ours.test:80/",
                             "https://ours.test:84430/",
                             "https://ours.test:8444/",
                             "http://ours.test/",
                             "http://ours.test:443/",
                             "http://ours.test:8443/",
                             "https://user@ours.test/",
                             "https://user:word@ours.test/",
                             "https://ours.test@evil.test/",
                             "https://ours.test:443@evil.test/",
                             "https://@ours.test/",
                             "https://evil.test/?https://ours.test/",
                             "https://evil.test/#https://ours.test",
                             "https://evil.test/https://ours.test/",
                             "https://xn--ours-1za.test/",
                             "https://\u043eurs.test/",
                             "https://ours\u3002test.evil.test/",
                             "https://ours.test%2eevil.test/",
                             "https://ours.test%00.evil.test/",
                             "https://0urs.test/",
                             "data:text/html,https://ours.test/",
                             "blob:https://ours.test/1",
                             "filesystem:https://ours.test/x",
                             "about:blank",
                             "about:srcdoc",
                             "about:blank#https://ours.test",
                             "javascript:https://ours.test",
                             "view-source:https://ours.test/",
                             "file://ours.test/x",
                             "ftp://ours.test/",
                             "ws://ours.test/",
                             "wss://ours.test/",
                             "zrclient://ours.test/",
                             "chrome://ours.test/",
                             "https:///ours.test",
                             "//ours.test/",
                             "ours.test",
                             "",
                             "http://127.0.0.1:7000/",
                             "https://127.0.0.1:7000/"}) {
        EXPECT_FALSE(IsBridgeOrigin(QUrl(QString::fromUtf8(text)))) << text;
    }
}

TEST_F(WebAddressTest, BridgeOfTheOwnServerIsForItsNumberAndPort) {
    environment.SetRelease(false);
    EXPECT_TRUE(IsBridgeOrigin(QUrl(QStringLiteral("http://127.0.0.1:7000/chat"))));
    for (const char* text : {"http://127.0.0.1/", "http://127.0.0.1:7001/", "https://127.0.0.1:7000/",
                             "http://localhost:7000/", "http://127.0.0.2:7000/", "http://[::1]:7000/",
                             "http://127.0.0.1.evil.test:7000/", "http://127.0.0.1:70000/"}) {
        EXPECT_FALSE(IsBridgeOrigin(QUrl(QString::fromUtf8(text)))) << text;
    }
}

}  // namespace
