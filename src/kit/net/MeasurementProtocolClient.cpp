/*
 * Queues usage reports in memory and posts them as JSON in batches, one request at a time. A
 * report goes through enqueue() to a timer, which calls send() from the event loop; finish() then
 * either restarts the timer for another try or drops the batch and goes on with the rest. Events
 * stay at the front of the queue until drop() removes them, so a retry sends the same ones in the
 * same order. Nothing leaves unless an event loop is running.
 */
#include "kit/net/MeasurementProtocolClient.h"

#include "platform/services/FileWriter.h"
#include "platform/services/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

#ifndef LUMENO_ANALYTICS_MEASUREMENT_ID
#define LUMENO_ANALYTICS_MEASUREMENT_ID ""
#endif
#ifndef LUMENO_ANALYTICS_API_SECRET
#define LUMENO_ANALYTICS_API_SECRET ""
#endif

namespace net {

namespace {

constexpr int MAXIMUM_EVENT_NAME_LENGTH = 40;
constexpr int MAXIMUM_PARAMETER_LENGTH = 100;
constexpr int REQUEST_TIMEOUT = 15000;
// An id is at most 64 characters; room for the white space around it, and no more.
constexpr qint64 MAXIMUM_CLIENT_ID_FILE_SIZE = 4096;

// ASCII only, unlike QChar's own letter test, which would let accented letters into an event name;
// "_" is left out so that eventName() can fold repeated ones.
bool isNameCharacter(QChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

QString parameterText(const std::string& text) {
    return QString::fromStdString(text).left(MAXIMUM_PARAMETER_LENGTH);
}

} // namespace

MeasurementProtocolClient::MeasurementProtocolClient(const QString& privateFolder, const QUrl& endpoint,
                                                     const QString& measurementId, const QString& apiSecret)
    : endpoint_(endpoint), measurementId_(measurementId), apiSecret_(apiSecret) {
    // Leaving here keeps manager_ null and the client id file untouched; enqueue() makes the same
    // test, so send() never runs without a manager.
    if (!isConfigured())
        return;
    clientId_ = loadOrCreateClientId(privateFolder);
    sessionId_ = QString::number(QDateTime::currentSecsSinceEpoch());
    manager_ = std::make_unique<QNetworkAccessManager>();
    sendTimer_.setSingleShot(true);
    QObject::connect(&sendTimer_, &QTimer::timeout, &sendTimer_, [this] { send(); });
}

MeasurementProtocolClient::~MeasurementProtocolClient() {
    // abort() emits finished, which would call finish() on an object being destroyed, so the reply
    // is disconnected first.
    if (reply_) {
        reply_->disconnect();
        reply_->abort();
    }
}

void MeasurementProtocolClient::pageView(const std::string& page) {
    const QString name = parameterText(page);
    enqueue("page_view", {{"page_location", name}, {"page_title", name}});
}

void MeasurementProtocolClient::event(const std::string& category, const std::string& action,
                                      const std::string& label, std::optional<double> value) {
    QJsonObject params{{"category", parameterText(category)}, {"action", parameterText(action)}};
    if (!label.empty())
        params.insert("label", parameterText(label));
    if (value)
        params.insert("value", *value);
    enqueue(eventName(category, action), std::move(params));
}

QString MeasurementProtocolClient::eventName(const std::string& category, const std::string& action) {
    QString name;
    // A run of other characters, "_" included, becomes one "_", and none is put at the start:
    // "Save Menu" with "JPG 90%" gives "Save_Menu_JPG_90_", whose last "_" is trimmed below.
    for (const QChar c : QString::fromStdString(category + "_" + action)) {
        if (isNameCharacter(c))
            name += c;
        else if (!name.isEmpty() && !name.endsWith('_'))
            name += '_';
    }
    // Two texts without a usable character give "event_" here and "event" after the trimming, so
    // the name is never empty.
    if (name.isEmpty() || name[0].isDigit())
        name.prepend("event_");
    static const QRegularExpression reserved("^(google_|ga_|firebase_)",
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        name.prepend("app_");
    // The cut comes after the prefixes so that they count towards the limit, and the trimming
    // comes last because the cut can leave a "_" at the end.
    name.truncate(MAXIMUM_EVENT_NAME_LENGTH);
    while (name.endsWith('_'))
        name.chop(1);
    return name;
}

QString MeasurementProtocolClient::configuredMeasurementId() {
    return QStringLiteral(LUMENO_ANALYTICS_MEASUREMENT_ID);
}

QString MeasurementProtocolClient::configuredApiSecret() {
    return QStringLiteral(LUMENO_ANALYTICS_API_SECRET);
}

void MeasurementProtocolClient::enqueue(const QString& name, QJsonObject params) {
    // Reports in flight count towards the limit too, as they leave the queue only in drop().
    if (!isConfigured() || queue_.size() >= MAXIMUM_QUEUE_LENGTH)
        return;
    // Without these the service counts the report but shows it in no session.
    params.insert("session_id", sessionId_);
    params.insert("engagement_time_msec", "100");
    queue_.push_back(QJsonObject{{"name", name}, {"params", params}});
    // Reports made in one turn of the event loop leave together.
    if (!reply_ && !sendTimer_.isActive())
        sendTimer_.start(0);
}

void MeasurementProtocolClient::send() {
    if (queue_.empty() || reply_)
        return;
    // A batch is sized only for its first try. Reports queued during a retry pause wait behind it,
    // so a failing batch of 3 stays 3 even if 10 more have arrived.
    if (failures_ == 0)
        batchSize_ = std::min(queue_.size(), MAXIMUM_EVENTS_PER_REQUEST);
    QNetworkRequest request(requestUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setTransferTimeout(REQUEST_TIMEOUT);
    reply_ = manager_->post(request, payload());
    QNetworkReply* reply = reply_;
    QObject::connect(reply, &QNetworkReply::finished, manager_.get(), [this, reply] { finish(reply); });
}

void MeasurementProtocolClient::finish(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    // Cleared before the timer is restarted, since send() does nothing while reply_ is set.
    reply_ = nullptr;
    const bool delivered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    // No answer at all, too many requests or a server fault may pass; any other refusal would repeat.
    const bool worthRetrying = !delivered && (status == 0 || status == 429 || status >= 500);
    // With the default interval the pauses are 2000, 4000 and 8000 milliseconds; the fourth
    // failure reaches MAXIMUM_ATTEMPTS and the batch is dropped. The active timer also stops
    // enqueue() from cutting a pause short.
    if (worthRetrying && ++failures_ < MAXIMUM_ATTEMPTS) {
        sendTimer_.start(retryInterval_ << (failures_ - 1));
        return;
    }
    drop(batchSize_);
    if (!queue_.empty())
        sendTimer_.start(0);
}

void MeasurementProtocolClient::drop(std::size_t count) {
    queue_.erase(queue_.begin(),
                 queue_.begin() + static_cast<std::ptrdiff_t>(std::min(count, queue_.size())));
    // Resetting both lets the next send() size a new batch with a full set of attempts.
    batchSize_ = 0;
    failures_ = 0;
}

QUrl MeasurementProtocolClient::requestUrl() const {
    QUrl url = endpoint_;
    // Starts from the endpoint's own query, so parameters already in it are kept.
    QUrlQuery query(url);
    // Encoded here because QUrlQuery leaves "+" and "&" alone, which a server would misread.
    query.addQueryItem("measurement_id", QString::fromLatin1(QUrl::toPercentEncoding(measurementId_)));
    query.addQueryItem("api_secret", QString::fromLatin1(QUrl::toPercentEncoding(apiSecret_)));
    url.setQuery(query);
    return url;
}

QByteArray MeasurementProtocolClient::payload() const {
    QJsonArray events;
    for (std::size_t i = 0; i < batchSize_; ++i)
        events.append(queue_[i]);
    return QJsonDocument(QJsonObject{{"client_id", clientId_}, {"events", events}})
        .toJson(QJsonDocument::Compact);
}

QString MeasurementProtocolClient::loadOrCreateClientId(const QString& folder) {
    // Stored text that fails this test is replaced by a new id. A UUID without braces has 36
    // characters, so it passes at the next run.
    static const QRegularExpression usable("^[A-Za-z0-9.-]{1,64}$");
    const QString path = QDir(folder).filePath(CLIENT_ID_FILE_NAME);
    // A FIFO or a device in its place reads as no file, without waiting on it.
    const platform::services::RegularFile file =
        platform::services::RegularFile::read(path, MAXIMUM_CLIENT_ID_FILE_SIZE);
    if (file.isValid()) {
        const QString stored = QString::fromLatin1(file.bytes()).trimmed();
        if (usable.match(stored).hasMatch())
            return stored;
    }
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Unwritable storage costs only the continuity across runs.
    QDir().mkpath(folder);
    platform::services::FileWriter::write(path, created.toLatin1());
    return created;
}

} // namespace net
