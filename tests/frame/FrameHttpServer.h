// A small HTTP server on 127.0.0.1 for the retrieval tests: one request per
// connection, answered by a route function; a reply may trickle in and
// never end.
#pragma once

#include "frame/RetrieveSeqForm.h"

#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace zvtest {

struct Response {
    int status = 200;
    QByteArray body{};
    QByteArray location{};   // a redirect's target
    qint64 announced = -1;   // a Content-Length larger than the body: the rest never comes
};

class LocalHttpServer : public QObject {
public:
    LocalHttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                    requests.append(line);
                    buffer->clear();
                    Answer(s, Route ? Route(line.split(' ').value(1)) : Response{404, "no route"});
                });
            }
        });
    }
    quint16 Port() const { return server.serverPort(); }

    std::function<Response(const QByteArray& target)> Route;
    QList<QByteArray> requests;
    QList<QPointer<QTcpSocket>> held;  // connections of replies that never end

private:
    void Answer(QTcpSocket* s, const Response& r)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) +
                          (r.status == 200 ? " OK" : r.status == 302 ? " Found" : " Not Found") + "\r\n";
        head += "Content-Type: text/plain\r\n";
        if (!r.location.isEmpty())
            head += "Location: " + r.location + "\r\n";
        head += "Content-Length: " + QByteArray::number(r.announced >= 0 ? r.announced : r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (r.announced > r.body.size()) {
            // A slow server: the body trickles in, 32 KB every 50 ms, and the
            // rest of what was announced never comes.
            s->write(head);
            held.append(s);
            auto* timer = new QTimer(s);
            auto sent = std::make_shared<qsizetype>(0);
            QObject::connect(timer, &QTimer::timeout, s, [s, timer, sent, body = r.body] {
                if (*sent >= body.size()) {
                    timer->stop();
                    return;
                }
                s->write(body.mid(*sent, 32 * 1024));
                *sent += 32 * 1024;
            });
            timer->start(50);
            return;
        }
        s->write(head + r.body);
        s->disconnectFromHost();
    }

    QTcpServer server;
};

// The answer to the retrieval dialog of File > Open from database: fetches
// the GenBank entry ACCESSION as the second format and accepts it when found.
inline std::function<int(QDialog&)> RetrieveAndAccept(const QString& accession)
{
    return [accession](QDialog& d) {
        auto& dlg = dynamic_cast<zv::frame::TRestrieveSeqForm&>(d);
        dlg.CBFormat->setCurrentIndex(1);
        dlg.CBAccessionNum->setEditText(accession);
        QSignalSpy done(&dlg, &zv::frame::TRestrieveSeqForm::RetrievalFinished);
        dlg.GoAction->trigger();
        if (!done.wait(10000) || !dlg.Found())
            return int(QDialog::Rejected);
        dlg.AcceptAction->trigger();
        return dlg.result();
    };
}

} // namespace zvtest
