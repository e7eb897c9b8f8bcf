/*
 * Serves the client tests from the same event loop that they spin. Each accepted socket collects
 * its bytes in its own buffer until a whole request has arrived, which is then recorded and,
 * depending on the behaviour, answered and closed.
 */
#include "kit/net/LoopbackHttpServer.h"

#include <QJsonDocument>
#include <QTcpSocket>

QJsonObject LoopbackHttpServer::Request::json() const {
    return QJsonDocument::fromJson(body).object();
}

LoopbackHttpServer::LoopbackHttpServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
}

QUrl LoopbackHttpServer::endpoint() const {
    return QUrl(QString("http://127.0.0.1:%1/mp/collect").arg(server_.serverPort()));
}

void LoopbackHttpServer::accept() {
    // One newConnection signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connectionCount_;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (behaviour_ == Behaviour::HangUp) {
            socket->abort();
            continue;
        }
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
        QObject::connect(socket, &QObject::destroyed, &server_, [this, socket] { buffers_.remove(socket); });
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket* socket) {
    // A request may arrive in pieces, so bytes are kept between calls and parsed again from the
    // start each time.
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    Request request;
    if (!parse(buffer, request))
        return;
    requests_.push_back(request);
    buffer.clear();
    if (behaviour_ == Behaviour::Ignore)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(status_) +
                  " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Qt closes the socket only after the pending reply has been written.
    socket->disconnectFromHost();
}

bool LoopbackHttpServer::parse(const QByteArray& buffer, Request& request) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // The 4 is the blank line's CR LF CR LF. With headerEnd at 100 and a length of 20, 124 bytes
    // are needed. A request without the length header counts as having no body.
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    return true;
}
