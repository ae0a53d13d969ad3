/*
 * Tests ChunkServer, a TCP listener that reports each connected client, the bytes it sends as
 * chunks of at most max_chunk_bytes, and its closing, all as signals that name the server's end of
 * the connection; ConnectionLimits is shared between servers. Received records those signals in
 * order, and each test drives real loopback sockets and uses wait_for to let the event loop
 * deliver them. The tests cover replies through send, a port already in use, connections that
 * never speak, per-host and total limits with eviction of unconfirmed clients, pausing and
 * resuming, whether a close was orderly, and accepting again after descriptors ran out.
 */
#include "platform/chunk_server.h"

#include "platform/connection_limits.h"
#include "support/wait_for.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

// Collects every signal of one server; the lambdas capture `this`, so it must outlive the server's
// event delivery within each test.
struct Received {
    explicit Received(ChunkServer& server) {
        QObject::connect(&server, &ChunkServer::client_connected,
                         [this](QTcpSocket* client) { connected.append(client); });
        QObject::connect(&server, &ChunkServer::chunk_received,
                         [this](QTcpSocket* client, const QByteArray& chunk) {
                             chunks.append(chunk);
                             // Chunks also go into events, between the closing markers, so the
                             // order of data and closing can be checked.
                             events.append(chunk);
                             last_client = client;
                         });
        QObject::connect(&server, &ChunkServer::client_closed,
                         [this](QTcpSocket* client, bool orderly) {
                             closed.append(client);
                             closed_in_order.append(orderly);
                             events.append("<closed>");
                         });
    }
    // Sum of all chunk sizes, used to wait for a large send however it was split.
    qsizetype bytes() const {
        qsizetype total = 0;
        for (const QByteArray& chunk : chunks) total += chunk.size();
        return total;
    }
    QList<QTcpSocket*> connected;
    QList<QByteArray> chunks;
    QList<QByteArray> events;  // the chunks and the closings, in order
    QTcpSocket* last_client = nullptr;
    QList<QTcpSocket*> closed;
    QList<bool> closed_in_order;
};

bool connect_to(QTcpSocket& client, quint16 port) {
    client.connectToHost(QHostAddress::LocalHost, port);
    // Waits up to five seconds; false means the connection did not complete.
    return client.waitForConnected(5000);
}

TEST(ChunkServer, ChunksComeWithTheirClientWhichTakesTheReply) {
    ConnectionLimits limits;
    // Port 0 lets the system choose, so port() must report the nonzero port actually taken.
    ChunkServer server(QStringLiteral("处理"), 0, limits);
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(server.objectName(), QStringLiteral("处理"));
    Received received(server);
    QTcpSocket client;
    ASSERT_TRUE(connect_to(client, server.port()));
    client.write("11");
    ASSERT_TRUE(wait_for([&] { return received.chunks.size() == 1; }));
    EXPECT_EQ(received.chunks[0], "11");
    // send is static and takes the server's end of the connection, here the socket that carried
    // the last chunk.
    ChunkServer::send(*received.last_client, "0:1");
    ASSERT_TRUE(wait_for([&] { return client.bytesAvailable() == 3; }));
    EXPECT_EQ(client.readAll(), "0:1");

    client.disconnectFromHost();
    ASSERT_TRUE(wait_for([&] { return received.closed.size() == 1; }));
    // The closing names the same socket the chunk came from.
    EXPECT_EQ(received.closed[0], received.last_client);
}

TEST(ChunkServer, ALargeSendComesAsChunksOfAtMostOneMebibyte) {
    ConnectionLimits limits;
    ChunkServer server(QStringLiteral("替换文件"), 0, limits);
    Received received(server);
    QTcpSocket client;
    ASSERT_TRUE(connect_to(client, server.port()));
    // Three full chunks plus five bytes, so at least four chunks must arrive.
    QByteArray sent(3 * ChunkServer::max_chunk_bytes + 5, 'x');
    // A changing byte every 4093 bytes, so a lost, doubled or misordered chunk changes the joined
    // content.
    for (qsizetype i = 0; i < sent.size(); i += 4093) sent[i] = static_cast<char>(i / 4093);
    client.write(sent);
    // Twenty seconds for the transfer, longer than the default wait.
    ASSERT_TRUE(wait_for([&] { return received.bytes() == sent.size(); }, 20000));
    EXPECT_GE(received.chunks.size(), 4);
    for (const QByteArray& chunk : received.chunks) EXPECT_LE(chunk.size(), ChunkServer::max_chunk_bytes);
    EXPECT_EQ(received.chunks.join(), sent);
}

TEST(ChunkServer, AShortChunkHoldsTheMemoryOfItsBytesOnly) {
    ConnectionLimits limits;
    ChunkServer server(QStringLiteral("处理"), 0, limits);
    // Starts at -1, so the wait can tell that the signal came.
    qsizetype capacity = -1;
    QObject::connect(&server, &ChunkServer::chunk_received,
                     [&](QTcpSocket*, const QByteArray& chunk) { capacity = chunk.capacity(); });
    QTcpSocket client;
    ASSERT_TRUE(connect_to(client, server.port()));
    client.write("10+wrong");
    ASSERT_TRUE(wait_for([&] { return capacity >= 0; }));
    // Under 1024 shows that an eight-byte chunk does not carry a large buffer with it.
    EXPECT_LT(capacity, 1024);
}

TEST(ChunkServer, APortInUseIsReportedAndTheServerTakesNothing) {
    QTcpServer holder;
    // The holder takes a free port first, so the server's listen on it must fail.
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    testing::internal::CaptureStderr();
    ConnectionLimits limits;
    ChunkServer server(QStringLiteral("服务器1"), holder.serverPort(), limits);
    // Stderr is captured only around the server's construction.
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(server.port(), 0);
    EXPECT_NE(reported.find("服务器1"), std::string::npos) << reported;
    EXPECT_NE(reported.find(std::to_string(holder.serverPort())), std::string::npos) << reported;
    // Exactly one report line, naming both the server and the port, while port() reads 0.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1);
}

// A connection to `server` from the local address `from`.
std::unique_ptr<QTcpSocket> connect_from(const ChunkServer& server, const QString& from) {
    auto client = std::make_unique<QTcpSocket>();
    // Binding before connecting makes the server see `from` as the client's host, so loopback
    // addresses act as separate hosts.
    client->bind(QHostAddress(from));
    EXPECT_TRUE(connect_to(*client, server.port()));
    return client;
}

bool refused(QTcpSocket& client) {
    // When the server closes its end, the client drops to UnconnectedState within the wait.
    return wait_for([&] { return client.state() == QAbstractSocket::UnconnectedState; });
}

// A flood of connections made and reset at once costs the server nothing: the
// system hands a connection over once it has said something, or about a second
// after it came.
TEST(ChunkServer, OnlyConnectionsThatSpeakOrStayReachTheServer) {
    ConnectionLimits limits;
    ChunkServer server(QStringLiteral("处理"), 0, limits);
    Received received(server);
    for (int i = 0; i < 50; ++i) {
        QTcpSocket gone;
        ASSERT_TRUE(connect_to(gone, server.port()));
        // SO_LINGER on with a zero timeout makes abort send a reset, so each of the 50 connections
        // ends before saying anything.
        const linger reset{1, 0};
        ::setsockopt(static_cast<int>(gone.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                     sizeof reset);
        gone.abort();
    }
    QTcpSocket silent;
    ASSERT_TRUE(connect_to(silent, server.port()));
    QTcpSocket speaking;
    ASSERT_TRUE(connect_to(speaking, server.port()));
    speaking.write("10+x");
    ASSERT_TRUE(wait_for([&] { return received.chunks.size() == 1; }));
    // The speaking client is reported first and alone: the silent one not yet, and none of the
    // reset ones.
    EXPECT_EQ(received.connected.size(), 1);
    // The silent connection is reported later, after waiting.
    ASSERT_TRUE(wait_for([&] { return received.connected.size() == 2; }));
    // None of the reset connections brought a chunk either.
    EXPECT_EQ(received.chunks, QList<QByteArray>{"10+x"});
}

TEST(ChunkServer, ConnectionsBeyondTheSharedLimitsAreRefusedOrTakeAnUnconfirmedPlace) {
    // Limits shared by both servers; as the steps below show, one host may hold two unconfirmed
    // and three connections in all, and four fit across all hosts.
    ConnectionLimits limits(3, 4, 2);
    ChunkServer first(QStringLiteral("处理"), 0, limits);
    ChunkServer second(QStringLiteral("服务器2"), 0, limits);
    Received on_first(first);
    Received on_second(second);
    // Server-side sockets in acceptance order, across both servers, so accepted[i] can be
    // confirmed or compared.
    QList<QTcpSocket*> accepted;  // the servers' ends, in order
    for (ChunkServer* server : {&first, &second}) {
        QObject::connect(server, &ChunkServer::client_connected,
                         [&](QTcpSocket* client) { accepted.append(client); });
    }
    // Closings on either server count together.
    const auto closed = [&] { return on_first.closed.size() + on_second.closed.size(); };

    // Two unconfirmed from one host, on either server; a third from it is refused.
    const auto a1 = connect_from(first, u"127.0.0.2"_s);
    const auto a2 = connect_from(second, u"127.0.0.2"_s);
    ASSERT_TRUE(wait_for([&] { return accepted.size() == 2; }));
    EXPECT_TRUE(refused(*connect_from(first, u"127.0.0.2"_s)));
    // Once one is confirmed, the host may hold another, up to three in all.
    limits.confirm(accepted[0]);
    const auto a3 = connect_from(first, u"127.0.0.2"_s);
    ASSERT_TRUE(wait_for([&] { return accepted.size() == 3; }));
    limits.confirm(accepted[2]);
    // The host now holds three, its whole share, so a fourth is refused.
    EXPECT_TRUE(refused(*connect_from(second, u"127.0.0.2"_s)));

    // Four in all: a newcomer takes the place of the oldest unconfirmed
    // connection of the host that holds the most, the older one between equals.
    const auto b1 = connect_from(second, u"127.0.0.3"_s);
    ASSERT_TRUE(wait_for([&] { return accepted.size() == 4; }));
    const auto b2 = connect_from(first, u"127.0.0.3"_s);
    ASSERT_TRUE(wait_for([&] { return accepted.size() == 5 && closed() == 1; }));
    EXPECT_TRUE(refused(*a2));
    EXPECT_EQ(on_second.closed, QList<QTcpSocket*>({accepted[1]}));
    const auto c1 = connect_from(first, u"127.0.0.4"_s);
    ASSERT_TRUE(wait_for([&] { return accepted.size() == 6 && closed() == 2; }));
    EXPECT_TRUE(refused(*b1));
    EXPECT_EQ(on_second.closed, QList<QTcpSocket*>({accepted[1], accepted[3]}));
    const auto c2 = connect_from(first, u"127.0.0.5"_s);
    ASSERT_TRUE(wait_for([&] { return accepted.size() == 7 && closed() == 3; }));
    EXPECT_TRUE(refused(*b2));

    // With every place confirmed, a newcomer is refused.
    limits.confirm(accepted[5]);
    limits.confirm(accepted[6]);
    // All four places (a1, a3, c1, c2) are confirmed, so nothing can be evicted and the newcomer
    // is refused.
    EXPECT_TRUE(refused(*connect_from(second, u"127.0.0.6"_s)));
    for (const QTcpSocket* open : {a1.get(), a3.get(), c1.get(), c2.get()})
        EXPECT_EQ(open->state(), QAbstractSocket::ConnectedState);
    // host() gives the address the server saw for that socket.
    EXPECT_EQ(first.host(accepted[6]), QHostAddress(u"127.0.0.5"_s));

    // A place given back is free again.
    c2->disconnectFromHost();
    // Once the close is seen, the place it held is free for the next newcomer.
    ASSERT_TRUE(wait_for([&] { return closed() == 4; }));
    const auto d1 = connect_from(second, u"127.0.0.6"_s);
    EXPECT_TRUE(wait_for([&] { return accepted.size() == 8; }));
}

TEST(ConnectionLimits, TheTotalLeavesTheProgramItsReserveOfDescriptors) {
    // Pairs of descriptor limit and expected total: the total stops at 512 however many
    // descriptors there are, drops to 1 for small limits such as 131 and 100, and an unknown limit
    // (-1) gives default_total.
    const std::pair<long, int> cases[] = {
        {1024, 448}, {256, 64}, {1152, 512}, {1154, 512}, {1 << 20, 512},
        {131, 1},    {100, 1},  {-1, ConnectionLimits::default_total},
    };
    for (const auto& [descriptors, total] : cases)
        EXPECT_EQ(ConnectionLimits::total_for(descriptors), total) << descriptors;
}

TEST(ChunkServer, APausedClientHandsOverItsBytesAndItsClosingWhenResumed) {
    ConnectionLimits limits;
    ChunkServer server(QStringLiteral("处理"), 0, limits);
    Received received(server);
    QObject::connect(&server, &ChunkServer::chunk_received,
                     [&](QTcpSocket* client, const QByteArray& chunk) {
                         // Pauses from inside the handler, right after the first chunk.
                         if (chunk == "first") server.pause(client);
                     });
    QTcpSocket client;
    ASSERT_TRUE(connect_to(client, server.port()));
    client.write("first");
    ASSERT_TRUE(wait_for([&] { return received.chunks.size() == 1; }));
    client.write("second");
    // The second chunk and the close are both sent before the server resumes.
    ASSERT_TRUE(client.waitForBytesWritten(5000));
    client.disconnectFromHost();

    // For 300 ms nothing more is delivered while paused.
    EXPECT_FALSE(wait_for([&] { return received.events.size() > 1; }, 300));
    EXPECT_TRUE(server.paused(received.last_client));
    server.resume(received.last_client);
    ASSERT_TRUE(wait_for([&] { return received.closed.size() == 1; }));
    // Resuming hands over the held bytes first, then the closing.
    EXPECT_EQ(received.events, QList<QByteArray>({"first", "second", "<closed>"}));
}

enum class Ending { orderly_close, reset, dropped_by_server };

struct EndingCase {
    Ending ending;
    // Whether tell_orderly_closes was called before the client connected.
    bool told;  // the server was asked to tell
    // The orderly flag the closing must report.
    bool orderly;
};

class ClientEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ClientEnding, TellsWhetherTheClientClosedInOrder) {
    const EndingCase& c = GetParam();
    ConnectionLimits limits;
    ChunkServer server(QStringLiteral("替换文件"), 0, limits);
    // Without this call, even an orderly close reports false, as the last case expects.
    if (c.told) server.tell_orderly_closes();
    Received received(server);
    QTcpSocket client;
    ASSERT_TRUE(connect_to(client, server.port()));
    client.write("data");
    ASSERT_TRUE(wait_for([&] { return received.chunks.size() == 1; }));
    switch (c.ending) {
    case Ending::orderly_close:
        client.disconnectFromHost();
        break;
    case Ending::reset: {
        // A zero linger makes abort reset the connection instead of closing it.
        const linger at_once{1, 0};
        ::setsockopt(static_cast<int>(client.socketDescriptor()), SOL_SOCKET, SO_LINGER, &at_once,
                     sizeof at_once);
        client.abort();
        break;
    }
    case Ending::dropped_by_server:
        // The server itself drops the client, which does not count as orderly.
        ChunkServer::drop(*received.last_client);
        break;
    }
    ASSERT_TRUE(wait_for([&] { return received.closed.size() == 1; }));
    EXPECT_EQ(received.closed_in_order[0], c.orderly);
}

// Only an orderly close with telling switched on reports true.
INSTANTIATE_TEST_SUITE_P(Cases, ClientEnding,
                         ::testing::Values(EndingCase{Ending::orderly_close, true, true},
                                           EndingCase{Ending::reset, true, false},
                                           EndingCase{Ending::dropped_by_server, true, false},
                                           EndingCase{Ending::orderly_close, false, false}));

// The lowest descriptor number free now: with the soft limit there, no new one can be had.
rlim_t lowest_free_descriptor() {
    // dup returns the lowest free descriptor; it needs descriptor 0 open.
    const int probe = ::dup(0);
    ::close(probe);
    // The probe is closed again, so this number is free, and a soft limit equal to it leaves no
    // new descriptor to be had.
    return static_cast<rlim_t>(probe);
}

TEST(ChunkServer, AcceptsAgainOnceDescriptorsAreFree) {
    ConnectionLimits limits;
    ChunkServer server(QStringLiteral("处理"), 0, limits);
    Received received(server);
    // Made before the descriptors run out; connecting takes no new one.
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    rlimit normal{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &normal), 0);
    rlimit exhausted = normal;
    exhausted.rlim_cur = lowest_free_descriptor();
    // From here the server's accept cannot get a descriptor.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    const bool connected =
        ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // The server tries to accept it and cannot.
    wait_for([] { return false; }, 300);
    // The limit is restored before any assert, so a failure does not leave the process short of
    // descriptors.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &normal), 0);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(received.connected.isEmpty());

    // The server tries again after accept_retry_ms and now succeeds; five seconds more allow for
    // slow delivery.
    EXPECT_TRUE(wait_for([&] { return received.connected.size() == 1; },
                         TcpListener::accept_retry_ms + 5000));
    ::close(client);
}

}  // namespace
