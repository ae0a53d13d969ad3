#pragma once

#include <functional>

class MainWindow;

// Sets weather_url from weather_host, weather_city and weather_homophone.
void compose_weather_url(MainWindow& window);

// Fetches the forecast line into 标签3 unless one was already fetched today and
// 标签3 still shows it. The fetch never blocks: `done` runs once 标签3 holds its
// outcome (at once when no fetch is due), and a call made while a fetch runs
// waits for that fetch rather than starting another.
void fetch_weather(MainWindow& window, std::function<void()> done = {});

// Fetches when due, then hands the announcement of 标签3 to the speech engine.
// `spoken` gets 1 when a line was handed over and 0 when there is none, at once
// when no fetch was due; the speaking goes on afterwards.
void speak_weather(MainWindow& window, std::function<void(int spoken)> spoken = {});

// 标签3: the balloon tip on mouse moves and the announcement on double-click.
void wire_weather(MainWindow& window);
