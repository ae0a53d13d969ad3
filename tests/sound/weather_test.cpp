#include "sound/weather.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <map>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/text.h"
#include "sound/weather_session.h"
#include "support/simulated_time.h"

namespace {

// Serves one page over HTTP on 127.0.0.1 and counts what reaches it.
class PageServer {
public:
    PageServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
            }
        });
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    void close() { server_.close(); }

    QByteArray page;
    int status = 200;
    bool silent = false;
    bool announce_length = true;  // otherwise the end of the connection ends the page
    qint64 claimed_length = -1;   // announced in place of the page's real size
    bool hold_open = false;       // the connection stays open after the page
    int connections = 0;         // every TCP connection, the reachability test's included
    QList<QByteArray> requests;  // the target of each GET

private:
    void answer(QTcpSocket* socket) {
        QByteArray& received = buffers_[socket];
        received += socket->readAll();
        if (!received.contains("\r\n\r\n")) return;
        requests.append(received.split(' ').value(1));
        if (silent) return;
        const qint64 announced = claimed_length < 0 ? page.size() : claimed_length;
        const QByteArray length =
            announce_length ? "Content-Length: " + QByteArray::number(announced) + "\r\n" : "";
        socket->write("HTTP/1.1 " + QByteArray::number(status) +
                      " X\r\nContent-Type: text/html; charset=gb2312\r\n" + length +
                      "Connection: close\r\n\r\n" + page);
        if (!hold_open) socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

// A port that refuses connections: taken from the system, then given back.
QString refusing_host() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
}

// Keeps the delays asked for, so a test can tell when the page has been read.
class RecordingScheduler final : public Scheduler {
public:
    explicit RecordingScheduler(SimulatedScheduler& inner) : inner_(inner) {}
    void after(int milliseconds, QObject* context, std::function<void()> action) override {
        delays.push_back(milliseconds);
        inner_.after(milliseconds, context, std::move(action));
    }
    std::vector<int> delays;

private:
    SimulatedScheduler& inner_;
};

class RecordingSpeech final : public SpeechEngine {
public:
    void speak(const QString& text) override { calls.append(QStringLiteral("speak:") + text); }
    void speak_repeatedly(const QString&, int, std::function<void()>) override {}
    void speak_to_file(const QString&, const QString&, std::function<void(SpeechFile)>) override {}
    void stop() override { calls.append(QStringLiteral("stop")); }
    void reset() override {}
    QStringList calls;
};

QByteArray gbk(const char* utf8) { return text::to_gbk(QString::fromUtf8(utf8)); }

// A widget page with its Chinese runs and temperatures where the line takes
// them from. The degree sign's second byte starts a run of its own (runs 6, 7,
// 12 and 13).
QByteArray page_with(const char* today_low, const char* tomorrow_low, const char* last) {
    return gbk("<html><head><title>天气插件</title></head><body>"
               "<div>今日</div><div>查询</div><div class=\"city\">北京</div>"
               "<div class=\"d1\"><span>晴转多云</span><b>-3℃</b><b>") +
           gbk(today_low) +
           gbk("</b><i>西北风</i></div>"
               "<div>明天</div><div>周二</div><span>小雪</span><b>1℃</b><b>") +
           gbk(tomorrow_low) + gbk("</b>") + gbk(last) + gbk("</body></html>");
}

const QByteArray forecast_page = page_with("-12℃", "-5℃", "<i>东风</i>");
const QByteArray forecast_line =
    gbk("北京  今天：晴转多云 -12℃～-3℃ 西北风   明天：小雪 -5℃～1℃ 东风");

class WeatherTest : public ::testing::Test {
protected:
    WeatherTest() {
        services.install.weather_host = server.host();
        services.install.weather_probe_host = server.host();
        state->weather_city = QStringLiteral("北京");
        state->weather_homophone = QStringLiteral("1");
        compose_weather_url(window);
        server.page = forecast_page;
        window.ui.透明标签3->setText(QStringLiteral("实验小学"));
    }

    QLabel* label() { return window.ui.标签3; }
    // The line as the state keeps it, which 标签3 must show.
    QByteArray line_bytes() {
        EXPECT_EQ(label()->text(), state->forecast_line);
        return text::to_gbk(state->forecast_line);
    }

    // Lets the sockets work in real time while simulated time stands still,
    // then lets the 200 ms wait after reading the page pass. Like the helpers
    // below, a fatal failure when the task does not end: call them in
    // ASSERT_NO_FATAL_FAILURE.
    template <typename T>
    void settle(const QCoro::Task<T>& task) {
        scheduler.delays.clear();
        const auto waiting = [this] {
            return std::count(scheduler.delays.begin(), scheduler.delays.end(), 200) > 0;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady() || waiting(); }, 5000));
        if (!task.isReady()) {
            simulated.advance(199);
            EXPECT_FALSE(task.isReady()) << "finished before the 200 ms wait";
            simulated.advance(1);
        }
        EXPECT_TRUE(task.isReady());
    }

    // A whole fetch; whether one was needed shows in what reached the server.
    void fetch() { ASSERT_NO_FATAL_FAILURE(settle(fetch_weather(weather))); }

    // A line fetched earlier today.
    void show_line_of_today() {
        ASSERT_NO_FATAL_FAILURE(fetch());
        ASSERT_EQ(line_bytes(), forecast_line);
    }

    PageServer server;
    SimulatedClock clock{QDateTime(QDate(2026, 12, 14), QTime(6, 23))};
    SimulatedScheduler simulated{clock};
    RecordingScheduler scheduler{simulated};
    std::unique_ptr<ProgramState> state = create_globals(std::make_unique<RecordingSpeech>());
    RecordingSpeech& speech = static_cast<RecordingSpeech&>(*state->speech_engine);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
    WeatherSession weather{window};
};

// What a finished task gave.
int result_of(QCoro::Task<int>& task) {
    EXPECT_TRUE(task.isReady());
    return task.isReady() ? QCoro::waitFor(task) : -1;
}

}  // namespace

TEST_F(WeatherTest, AddressCarriesPinyinAndDigit) {
    const struct {
        const char* city;
        const char* digit;
        const char* query;
    } cases[] = {
        {"北京", "1", "py=beijing1"},
        {"", "2", "py=2"},
        {"上海", "", "py=shanghai"},
        {"西安 (A)", "3", "py=xiana3"},
    };
    for (const auto& c : cases) {
        state->weather_city = QString::fromUtf8(c.city);
        state->weather_homophone = QString::fromUtf8(c.digit);
        compose_weather_url(window);
        EXPECT_EQ(state->weather_url, QStringLiteral("http://") + server.host() +
                                          QStringLiteral("/index.php?c=code&id=11&icon=2&") +
                                          QString::fromUtf8(c.query));
    }
}

TEST_F(WeatherTest, FetchShowsTheLineAfterTheWait) {
    QCoro::Task<> fetching = fetch_weather(weather);
    EXPECT_EQ(state->weather_fetch_date, QStringLiteral("26-12-14"));
    EXPECT_TRUE(state->forecast_line.isEmpty());
    ASSERT_NO_FATAL_FAILURE(settle(fetching));

    EXPECT_EQ(line_bytes(), forecast_line);
    EXPECT_EQ(server.requests, QList<QByteArray>{"/index.php?c=code&id=11&icon=2&py=beijing1"});
    // The separators exactly: full-width colon A3BA and full-width tilde A1AB.
    EXPECT_TRUE(line_bytes().contains("  \xBD\xF1\xCC\xEC\xA3\xBA"));
    EXPECT_TRUE(line_bytes().contains("-12\xA1\xE6\xA1\xAB-3\xA1\xE6"));
}

TEST_F(WeatherTest, OneFetchPerDayWhileALineIsShown) {
    ASSERT_NO_FATAL_FAILURE(show_line_of_today());
    const int connections = server.connections;

    clock.set(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
    EXPECT_TRUE(fetch_weather(weather).isReady());  // at once, without the network
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections, connections);

    // Emptied as the settings save does: fetched again the same day.
    set_forecast_line(window, QString());
    EXPECT_TRUE(label()->text().isEmpty());
    ASSERT_NO_FATAL_FAILURE(fetch());
    EXPECT_EQ(line_bytes(), forecast_line);
    EXPECT_EQ(server.requests.size(), 2);
}

TEST_F(WeatherTest, FailedFetchOnANewDayKeepsTheOldLineAndIsNotRetried) {
    ASSERT_NO_FATAL_FAILURE(show_line_of_today());
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(6, 23)));
    server.page = gbk("<html>维护中</html>");
    ASSERT_NO_FATAL_FAILURE(fetch());
    EXPECT_EQ(line_bytes(), forecast_line);
    EXPECT_EQ(state->weather_fetch_date, QStringLiteral("26-12-15"));

    const int connections = server.connections;
    ASSERT_NO_FATAL_FAILURE(fetch());
    EXPECT_EQ(server.connections, connections);
}

TEST_F(WeatherTest, PagesThatCannotGiveALineLeaveTheLabel) {
    const struct {
        const char* name;
        QByteArray page;
        int status;
    } cases[] = {
        {"13 runs", page_with("-12℃", "-5℃", ""), 200},
        {"3 temperatures", page_with("-12℃", "零下五度", "<i>东风</i>"), 200},
        {"empty body", QByteArray(), 200},
        {"zero byte before the last run", page_with("-12℃", "-5℃", "\0<i>东风</i>"), 200},
        {"zero byte first", QByteArray(1, '\0') + forecast_page, 200},
        {"error status", forecast_page, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_forecast_line(window, QStringLiteral("旧的预报"));
        state->weather_fetch_date.clear();
        server.page = c.page;
        server.status = c.status;
        const int requests = server.requests.size();
        ASSERT_NO_FATAL_FAILURE(fetch());
        EXPECT_EQ(server.requests.size(), requests + 1);
        EXPECT_EQ(state->forecast_line, QStringLiteral("旧的预报"));
        EXPECT_EQ(label()->text(), QStringLiteral("旧的预报"));
    }
}

TEST_F(WeatherTest, APageLargerThanOneMebibyteIsBrokenOff) {
    const qint64 mebibyte = 1024 * 1024;
    const auto padded = [](qint64 size) {
        return forecast_page + QByteArray(size - forecast_page.size(), ' ');
    };
    const struct {
        const char* name;
        QByteArray page;
        bool announced;
        bool shown;
    } cases[] = {
        {"1 MiB", padded(mebibyte), true, true},
        {"1 MiB and a byte, announced", padded(mebibyte + 1), true, false},
        {"4 MiB, not announced", padded(4 * mebibyte), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        label()->setText(QStringLiteral("旧的预报"));
        state->weather_fetch_date.clear();
        server.page = c.page;
        server.announce_length = c.announced;
        ASSERT_NO_FATAL_FAILURE(fetch());
        EXPECT_EQ(label()->text(), c.shown ? text::from_gbk(forecast_line) : QStringLiteral("旧的预报"));
    }
}

// Too large a page is broken off as soon as that shows, not at the page's time
// limit: when its announced length is too large, or once more has arrived.
TEST_F(WeatherTest, APageTooLargeIsBrokenOffAtOnce) {
    const qint64 mebibyte = 1024 * 1024;
    const struct {
        const char* name;
        qint64 claimed_length;  // -1: none announced
        qint64 sent;            // bytes of the page sent before the server waits
    } cases[] = {
        {"100 MB announced, none sent", 100 * 1000 * 1000, 0},
        {"1 MiB and a byte announced, none sent", mebibyte + 1, 0},
        {"none announced, 1 MiB and a byte sent", -1, mebibyte + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        label()->setText(QStringLiteral("旧的预报"));
        state->weather_fetch_date.clear();
        server.page = (forecast_page + QByteArray(c.sent, ' ')).left(c.sent);
        server.announce_length = c.claimed_length >= 0;
        server.claimed_length = c.claimed_length;
        server.hold_open = true;
        // No simulated time passes but the 200 ms after reading: the page's limit never comes.
        fetch();
        EXPECT_EQ(label()->text(), QStringLiteral("旧的预报"));
    }
}

TEST_F(WeatherTest, UnreachableHostsEndTheFetch) {
    // Probe host refusing: the page is never asked for.
    services.install.weather_probe_host = refusing_host();
    ASSERT_NO_FATAL_FAILURE(fetch());
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(state->forecast_line.isEmpty());

    // Page host refusing after a good probe.
    PageServer probe_target;
    services.install.weather_probe_host = probe_target.host();
    services.install.weather_host = refusing_host();
    compose_weather_url(window);
    ASSERT_NO_FATAL_FAILURE(fetch());
    EXPECT_EQ(probe_target.connections, 1);
    EXPECT_TRUE(state->forecast_line.isEmpty());
}

TEST_F(WeatherTest, SilentPageServerIsGivenUpWithinThreeSeconds) {
    server.silent = true;
    QCoro::Task<> fetching = fetch_weather(weather);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests.isEmpty(); }, 5000));
    simulated.advance(2800);
    ASSERT_NO_FATAL_FAILURE(settle(fetching));
    EXPECT_TRUE(state->forecast_line.isEmpty());
}

TEST_F(WeatherTest, CallsDuringAFetchWaitForIt) {
    QCoro::Task<> first = fetch_weather(weather);
    QCoro::Task<int> spoken = speak_weather(weather);
    ASSERT_NO_FATAL_FAILURE(settle(first));
    // The waiting call goes on at the next turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spoken.isReady(); }, 1000));
    EXPECT_EQ(result_of(spoken), 1);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(WeatherTest, SpeakHandsTheAnnouncementToTheEngine) {
    ASSERT_NO_FATAL_FAILURE(show_line_of_today());
    QCoro::Task<int> spoken = speak_weather(weather);
    EXPECT_EQ(result_of(spoken), 1);  // at once: no fetch was due
    EXPECT_EQ(speech.calls,
              QStringList{QStringLiteral("speak:下面 实验小学开始播报天气预报： ") +
                          text::from_gbk(forecast_line) + QStringLiteral("  天气预报播报完毕")});
}

TEST_F(WeatherTest, SpeakWaitsForADueFetch) {
    // Nothing there yet: the line is fetched first, then spoken.
    QCoro::Task<int> spoken = speak_weather(weather);
    EXPECT_FALSE(spoken.isReady());
    ASSERT_NO_FATAL_FAILURE(settle(spoken));
    EXPECT_EQ(result_of(spoken), 1);
    ASSERT_EQ(speech.calls.size(), 1);
    EXPECT_TRUE(speech.calls[0].contains(text::from_gbk(forecast_line)));

    // No line to be had: nothing is spoken.
    set_forecast_line(window, QString());
    speech.calls.clear();
    server.page.clear();
    QCoro::Task<int> unspoken = speak_weather(weather);
    ASSERT_NO_FATAL_FAILURE(settle(unspoken));
    EXPECT_EQ(result_of(unspoken), 0);
    EXPECT_TRUE(speech.calls.isEmpty());
}

TEST_F(WeatherTest, LabelOffersAndGivesTheAnnouncement) {
    wire_weather(weather);
    window.show();
    ASSERT_NO_FATAL_FAILURE(show_line_of_today());

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(105, 205), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label(), &move);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("双击鼠标,可语音播报"));

    speech.speak(QStringLiteral("正在朗读"));
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(105, 205), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label(), &twice);
    ASSERT_EQ(speech.calls.size(), 3);
    EXPECT_EQ(speech.calls[1], QStringLiteral("stop"));
    EXPECT_TRUE(speech.calls[2].startsWith(QStringLiteral("speak:下面 实验小学")));
}
