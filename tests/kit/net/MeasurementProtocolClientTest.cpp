/*
 * Runs the measurement client against a loopback HTTP server and checks what arrives there.
 * Reports are queued by the client and sent from the event loop, so the tests spin the loop until
 * the server has seen enough requests or the queue is empty. The cases cover the JSON and query,
 * event names, the stored client id, retries and dropping, a client without credentials, and
 * destruction while a request is open. Each fixture has its own settings folder and server, so
 * counts start at zero in every test.
 */
#include "kit/net/MeasurementProtocolClient.h"

#include "kit/net/EventLoopSpin.h"
#include "kit/net/LoopbackHttpServer.h"
#include "support/FifoWatchdog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

using net::MeasurementProtocolClient;

namespace {

const QString MEASUREMENT_ID = "G-TEST123";
// The & would end the query item early if it were sent unescaped, so this value also tests the
// encoding.
const QString API_SECRET = "s3cr+t&x";

// Missing fields come out as empty strings, so a malformed event still shows up in the list and
// fails the comparison.
QStringList pagesOf(const LoopbackHttpServer::Request& request) {
    QStringList pages;
    for (const auto& event : request.json().value("events").toArray())
        pages << event.toObject().value("params").toObject().value("page_title").toString();
    return pages;
}

class MeasurementProtocolClientTest : public testing::Test {
protected:
    // Clients made in one test share the folder, and with it the stored client id. The short retry
    // interval lets repeated attempts fit within the bounded spin.
    std::unique_ptr<MeasurementProtocolClient> makeClient(const QString& id = MEASUREMENT_ID,
                                                          const QString& secret = API_SECRET) {
        auto client =
            std::make_unique<MeasurementProtocolClient>(folder.path(), server.endpoint(), id, secret);
        client->setRetryInterval(1);
        return client;
    }
    // The count covers all requests since the fixture was built, not just those after this call.
    // False means that the spin ran out of turns.
    bool receive(std::size_t count) {
        return spinUntil([&] { return server.requests().size() >= count; });
    }

    QTemporaryDir folder;
    LoopbackHttpServer server;
};

TEST_F(MeasurementProtocolClientTest, PostsAPageViewAsMeasurementProtocolJson) {
    const auto client = makeClient();
    client->pageView("home");
    ASSERT_TRUE(receive(1));

    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url().path(), "/mp/collect");
    const QUrlQuery query(request.url());
    EXPECT_EQ(query.queryItemValue("measurement_id", QUrl::FullyDecoded), MEASUREMENT_ID);
    EXPECT_EQ(query.queryItemValue("api_secret", QUrl::FullyDecoded), API_SECRET);
    EXPECT_TRUE(request.headers.value("content-type").startsWith("application/json"));

    const QJsonObject body = request.json();
    EXPECT_FALSE(client->clientId().isEmpty());
    EXPECT_EQ(body.value("client_id").toString(), client->clientId());
    const QJsonArray events = body.value("events").toArray();
    ASSERT_EQ(events.size(), 1);
    const QJsonObject event = events[0].toObject();
    EXPECT_EQ(event.value("name").toString(), "page_view");
    const QJsonObject params = event.value("params").toObject();
    EXPECT_EQ(params.value("page_location").toString(), "home");
    EXPECT_EQ(params.value("page_title").toString(), "home");
    // The server records a request before it answers, so the queue may still hold the report at
    // this point. It empties once the client has handled the reply.
    EXPECT_TRUE(spinUntil([&] { return client->pendingCount() == 0; }));
}

TEST_F(MeasurementProtocolClientTest, ReportsEventsWithTheirParametersTogether) {
    const auto client = makeClient();
    // The event loop does not run between these two calls, so both reports are waiting when the
    // client sends. The first has a label but no value, the second an empty label and a value, and
    // whatever is absent must be left out of the JSON.
    client->event("Install", "Lumeno: Desktop", "Desktop", std::nullopt);
    client->event("Share", "png", "", 3.0);
    ASSERT_TRUE(receive(1));

    const QJsonArray events = server.requests()[0].json().value("events").toArray();
    ASSERT_EQ(events.size(), 2) << "reports of one turn share a request";
    const QJsonObject install = events[0].toObject();
    EXPECT_EQ(install.value("name").toString(), "Install_Lumeno_Desktop");
    const QJsonObject installParams = install.value("params").toObject();
    EXPECT_EQ(installParams.value("category").toString(), "Install");
    EXPECT_EQ(installParams.value("action").toString(), "Lumeno: Desktop");
    EXPECT_EQ(installParams.value("label").toString(), "Desktop");
    EXPECT_FALSE(installParams.contains("value"));

    const QJsonObject share = events[1].toObject().value("params").toObject();
    EXPECT_FALSE(share.contains("label"));
    EXPECT_EQ(share.value("value").toDouble(), 3.0);
}

TEST(MeasurementProtocolEventName, KeepsToTheServicesNameRules) {
    // Category and action are joined by an underscore, and each run of other characters shrinks to
    // one underscore, with none left at the ends. A leading digit gets the prefix "event_" and the
    // reserved "google" gets "app_". Names stop at 40 characters: 26 letters, an underscore and 13
    // more. In the last case 39 letters and the underscore fill the 40, and the underscore left at
    // the end is then removed, which gives 39.
    const struct {
        std::string category, action;
        QString name;
    } cases[] = {
        {"Install", "Lumeno: Desktop", "Install_Lumeno_Desktop"},
        {"  tool ", "--Sharpness / Blur--", "tool_Sharpness_Blur"},
        {"3D", "view", "event_3D_view"},
        {"", "", "event"},
        {"google", "thing", "app_google_thing"},
        {"Caf\xC3\xA9", "ok", "Caf_ok"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmn_opq", "abcdefghijklmnopqrstuvwxyz_abcdefghijklm"},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklm", " x", "abcdefghijklmnopqrstuvwxyzabcdefghijklm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeasurementProtocolClient::eventName(c.category, c.action), c.name) << c.category;
}

TEST_F(MeasurementProtocolClientTest, KeepsOneClientIdBesideTheSettings) {
    // This client is gone by the end of the statement, so the equal id further down can only come
    // from the file.
    const QString first = makeClient()->clientId();
    EXPECT_FALSE(first.isEmpty());
    QFile stored(QDir(folder.path()).filePath(MeasurementProtocolClient::CLIENT_ID_FILE_NAME));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(stored.readAll()), first);
    EXPECT_EQ(makeClient()->clientId(), first);
}

// A FIFO in place of the id file used to hold the start, waiting for a writer: now it reads as no
// file, and a fresh id serves this run.
TEST_F(MeasurementProtocolClientTest, AFifoInPlaceOfTheIdFileIsNeverWaitedOn) {
    const QString path = QDir(folder.path()).filePath(MeasurementProtocolClient::CLIENT_ID_FILE_NAME);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The watchdog has to be running before the client is made, since reading the id is the step
    // that could block.
    fixtures::FifoWatchdog watchdog({path});
    const QString id = makeClient()->clientId();
    EXPECT_FALSE(watchdog.finish()) << "waited on the FIFO";
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9.-]{1,64}$").match(id).hasMatch()) << id.toStdString();
    // lstat looks at the entry without opening it, and shows that the client did not replace the
    // FIFO with a file of its own.
    struct stat status {};
    EXPECT_TRUE(::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
}

TEST_F(MeasurementProtocolClientTest, QueuesReportsUntilTheServerAnswers) {
    server.setBehaviour(LoopbackHttpServer::Behaviour::HangUp);
    const auto client = makeClient();
    client->setRetryInterval(20);
    client->pageView("a");
    client->pageView("b");
    // A server that hangs up records no requests, so connections are counted instead.
    ASSERT_TRUE(spinUntil([&] { return server.connectionCount() >= 1; }));
    EXPECT_EQ(client->pendingCount(), 2u);

    server.setBehaviour(LoopbackHttpServer::Behaviour::Answer);
    ASSERT_TRUE(receive(1));
    // Both reports survive the failed attempt, keep their order and travel in one request.
    EXPECT_EQ(pagesOf(server.requests()[0]), (QStringList{"a", "b"}));
    EXPECT_TRUE(spinUntil([&] { return client->pendingCount() == 0; }));
}

TEST_F(MeasurementProtocolClientTest, RetriesPassingFailuresAndThenDrops) {
    // Server errors and 429 are tried again up to the maximum, while 400 is final after a single
    // attempt.
    const struct {
        int status;
        std::size_t attempts;
    } cases[] = {{500, MeasurementProtocolClient::MAXIMUM_ATTEMPTS},
                 {503, MeasurementProtocolClient::MAXIMUM_ATTEMPTS},
                 {429, MeasurementProtocolClient::MAXIMUM_ATTEMPTS},
                 {400, 1}};
    for (const auto& c : cases) {
        // A server for each case keeps the counts apart, so requests[i] is simply attempt i of
        // this status.
        LoopbackHttpServer failing;
        failing.setStatus(c.status);
        MeasurementProtocolClient client(folder.path(), failing.endpoint(), MEASUREMENT_ID, API_SECRET);
        client.setRetryInterval(1);
        client.pageView("lost");
        ASSERT_TRUE(spinUntil([&] { return failing.requests().size() >= c.attempts; })) << c.status;
        // The last failing request was answered in the same call that recorded it, so the new
        // status can only affect "next".
        failing.setStatus(204);
        client.pageView("next");
        ASSERT_TRUE(spinUntil([&] { return failing.requests().size() >= c.attempts + 1; })) << c.status;

        for (std::size_t i = 0; i < c.attempts; ++i)
            EXPECT_EQ(pagesOf(failing.requests()[i]), QStringList{"lost"}) << c.status;
        EXPECT_EQ(pagesOf(failing.requests()[c.attempts]), QStringList{"next"}) << c.status;
        EXPECT_TRUE(spinUntil([&] { return client.pendingCount() == 0; })) << c.status;
        // Counted after the queue has emptied, so that one attempt too many for "lost" would show.
        EXPECT_EQ(failing.requests().size(), c.attempts + 1) << c.status;
    }
}

TEST_F(MeasurementProtocolClientTest, UnconfiguredClientSendsAndStoresNothing) {
    // A folder of its own, because the configured client writes its id into the fixture's folder
    // and this one has to stay empty.
    QTemporaryDir unconfiguredFolder;
    MeasurementProtocolClient withoutId(unconfiguredFolder.path(), server.endpoint(), "", API_SECRET);
    MeasurementProtocolClient withoutSecret(unconfiguredFolder.path(), server.endpoint(), MEASUREMENT_ID, "");
    // The configured client is the control: once its request has arrived, the loop has run and the
    // other two have had the chance to send.
    const auto configured = makeClient();
    for (MeasurementProtocolClient* client : {&withoutId, &withoutSecret, configured.get()}) {
        client->pageView("home");
        client->event("Install", "Lumeno: Desktop", "Desktop", std::nullopt);
    }
    EXPECT_FALSE(withoutId.isConfigured());
    EXPECT_FALSE(withoutSecret.isConfigured());
    EXPECT_EQ(withoutId.pendingCount(), 0u);
    EXPECT_EQ(withoutSecret.pendingCount(), 0u);
    EXPECT_TRUE(withoutId.clientId().isEmpty());
    EXPECT_TRUE(QDir(unconfiguredFolder.path()).isEmpty());

    ASSERT_TRUE(receive(1));
    EXPECT_TRUE(spinUntil([&] { return configured->pendingCount() == 0; }));
    ASSERT_EQ(server.requests().size(), 1u) << "only the configured client spoke";
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.requests()[0].json().value("client_id").toString(), configured->clientId());
}

TEST_F(MeasurementProtocolClientTest, GoesAwayCleanlyWithARequestInFlight) {
    server.setBehaviour(LoopbackHttpServer::Behaviour::Ignore);
    auto client = makeClient();
    client->pageView("home");
    ASSERT_TRUE(receive(1));
    // The server has recorded the request but will not reply, so the client is destroyed while
    // still waiting.
    client.reset();
    EXPECT_TRUE(spinUntil([] { return true; }));
}

} // namespace
