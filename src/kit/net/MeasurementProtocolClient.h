#pragma once

#include "kit/net/AnalyticsClient.h"

#include <QJsonObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <cstddef>
#include <deque>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

// The desktop's analytics client: reports go to the GA4 Measurement Protocol as JSON posted over
// HTTPS. Calls only queue; requests leave from the event loop one at a time, and a failed one is
// retried after growing pauses and then dropped, so the caller never waits and never sees a
// failure. Without both a measurement id and an API secret (build settings) it queues nothing,
// writes nothing and opens no connection.
class MeasurementProtocolClient : public AnalyticsClient {
public:
    static constexpr const char* DEFAULT_ENDPOINT = "https://www.google-analytics.com/mp/collect";
    // Kept beside the settings file, so that one installation stays one client across runs.
    static constexpr const char* CLIENT_ID_FILE_NAME = "analytics.id";
    static constexpr int MAXIMUM_ATTEMPTS = 4;
    static constexpr std::size_t MAXIMUM_EVENTS_PER_REQUEST = 25;
    // Beyond this, while the service is unreachable, new reports are dropped.
    static constexpr std::size_t MAXIMUM_QUEUE_LENGTH = 500;

    explicit MeasurementProtocolClient(const QString& privateFolder,
                                       const QUrl& endpoint = QUrl(DEFAULT_ENDPOINT),
                                       const QString& measurementId = configuredMeasurementId(),
                                       const QString& apiSecret = configuredApiSecret());
    ~MeasurementProtocolClient() override;
    MeasurementProtocolClient(const MeasurementProtocolClient&) = delete;
    MeasurementProtocolClient& operator=(const MeasurementProtocolClient&) = delete;

    bool isConfigured() const { return !measurementId_.isEmpty() && !apiSecret_.isEmpty(); }
    // Empty while not configured.
    const QString& clientId() const { return clientId_; }
    // Reports queued or in flight.
    std::size_t pendingCount() const { return queue_.size(); }
    // The pause before the first retry; each further one waits twice as long as the one before.
    int retryInterval() const { return retryInterval_; }
    void setRetryInterval(int milliseconds) { retryInterval_ = milliseconds; }

    void pageView(const std::string& page) override;
    void event(const std::string& category, const std::string& action, const std::string& label,
               std::optional<double> value) override;

    // A GA4 event name made from the two texts: letters, digits and "_", starting with a letter,
    // at most 40 characters, outside the prefixes the service reserves.
    static QString eventName(const std::string& category, const std::string& action);
    static QString configuredMeasurementId();
    static QString configuredApiSecret();

private:
    void enqueue(const QString& name, QJsonObject params);
    void send();
    void finish(QNetworkReply* reply);
    void drop(std::size_t count);
    QUrl requestUrl() const;
    QByteArray payload() const;
    static QString loadOrCreateClientId(const QString& folder);

    QUrl endpoint_;
    QString measurementId_;
    QString apiSecret_;
    QString clientId_;
    QString sessionId_;
    int retryInterval_ = 2000;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QTimer sendTimer_;
    QNetworkReply* reply_ = nullptr;
    std::deque<QJsonObject> queue_;
    // The events of the request being tried; fixed until it is delivered or dropped.
    std::size_t batchSize_ = 0;
    int failures_ = 0;
};

} // namespace net
