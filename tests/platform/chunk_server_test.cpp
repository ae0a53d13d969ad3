#include "platform/chunk_server.h"

#include "support/wait_for.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Received {
    explicit Received(ChunkServer& server) {
        QObject::connect(&server, &ChunkServer::chunk_received,
                         [this](QTcpSocket* client, const QByteArray& chunk) {
                             chunks.append(chunk);
                             last_client = client;
                         });
        QObject::connect(&server, &ChunkServer::client_closed,
                         [this](QTcpSocket* client) { closed.append(client); });
    }
    qsizetype bytes() const {
        qsizetype total = 0;
        for (const QByteArray& chunk : chunks) total += chunk.size();
        return total;
    }
    QList<QByteArray> chunks;
    QTcpSocket* last_client = nullptr;
    QList<QTcpSocket*> closed;
};

bool connect_to(QTcpSocket& client, quint16 port) {
    client.connectToHost(QHostAddress::LocalHost, port);
    return client.waitForConnected(5000);
}

TEST(ChunkServer, ChunksComeWithTheirClientWhichTakesTheReply) {
    ChunkServer server(QStringLiteral("处理"), 0);
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(server.objectName(), QStringLiteral("处理"));
    Received received(server);
    QTcpSocket client;
    ASSERT_TRUE(connect_to(client, server.port()));
    client.write("11");
    ASSERT_TRUE(wait_for([&] { return received.chunks.size() == 1; }));
    EXPECT_EQ(received.chunks[0], "11");
    received.last_client->write("0:1");
    ASSERT_TRUE(wait_for([&] { return client.bytesAvailable() == 3; }));
    EXPECT_EQ(client.readAll(), "0:1");

    client.disconnectFromHost();
    ASSERT_TRUE(wait_for([&] { return received.closed.size() == 1; }));
    EXPECT_EQ(received.closed[0], received.last_client);
}

TEST(ChunkServer, ALargeSendComesAsChunksOfAtMostOneMebibyte) {
    ChunkServer server(QStringLiteral("替换文件"), 0);
    Received received(server);
    QTcpSocket client;
    ASSERT_TRUE(connect_to(client, server.port()));
    QByteArray sent(3 * ChunkServer::max_chunk_bytes + 5, 'x');
    for (qsizetype i = 0; i < sent.size(); i += 4093) sent[i] = static_cast<char>(i / 4093);
    client.write(sent);
    ASSERT_TRUE(wait_for([&] { return received.bytes() == sent.size(); }, 20000));
    EXPECT_GE(received.chunks.size(), 4);
    for (const QByteArray& chunk : received.chunks) EXPECT_LE(chunk.size(), ChunkServer::max_chunk_bytes);
    EXPECT_EQ(received.chunks.join(), sent);
}

TEST(ChunkServer, APortInUseIsReportedAndTheServerTakesNothing) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    testing::internal::CaptureStderr();
    ChunkServer server(QStringLiteral("服务器1"), holder.serverPort());
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(server.port(), 0);
    EXPECT_NE(reported.find("服务器1"), std::string::npos) << reported;
    EXPECT_NE(reported.find(std::to_string(holder.serverPort())), std::string::npos) << reported;
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1);
}

}  // namespace
