#pragma once

#include <QString>

#include <qcorotask.h>

class MainWindow;
class WeatherSession;

// Sets weather_url from weather_host, weather_city and weather_homophone.
void compose_weather_url(MainWindow& window);

// The forecast line: kept in forecast_line and shown in 标签3. An empty line
// makes the next fetch due, even on a day that has had one.
void set_forecast_line(MainWindow& window, const QString& line);

// Fetches the forecast line unless one was already fetched today and is still
// there. The fetch never blocks: the task ends once the line holds its outcome
// (at once when no fetch is due), and a call made while a fetch runs waits for
// that fetch rather than starting another.
QCoro::Task<> fetch_weather(WeatherSession& weather);

// Fetches when due, then hands the announcement of the forecast line to the
// speech engine. Gives 1 when a line was handed over and 0 when there is none,
// at once when no fetch was due; the speaking goes on afterwards.
QCoro::Task<int> speak_weather(WeatherSession& weather);

// 标签3: the balloon tip on mouse moves and the announcement on double-click.
void wire_weather(WeatherSession& weather);
