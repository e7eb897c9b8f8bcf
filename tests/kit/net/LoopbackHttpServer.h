#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QTcpServer>
#include <QUrl>

#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1 that records each request and answers with a chosen
// status, hangs up without answering, or never answers at all.
class LoopbackHttpServer {
public:
    enum class Behaviour { Answer, HangUp, Ignore };

    struct Request {
        QByteArray method;
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QUrl url() const { return QUrl(QString::fromLatin1(target)); }
        QJsonObject json() const;
    };

    LoopbackHttpServer();

    QUrl endpoint() const;
    void setBehaviour(Behaviour behaviour) { behaviour_ = behaviour; }
    void setStatus(int status) { status_ = status; }
    const std::vector<Request>& requests() const { return requests_; }
    int connectionCount() const { return connectionCount_; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    static bool parse(const QByteArray& buffer, Request& request);

    QTcpServer server_;
    Behaviour behaviour_ = Behaviour::Answer;
    int status_ = 204;
    std::vector<Request> requests_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    int connectionCount_ = 0;
};
