#pragma once

#include <QString>

// The keys of week.ini (section "week"), each named once beside its default.
struct SettingKey {
    const char16_t* name;
    const char16_t* default_value;  // nullptr: a missing key reads as ""
};

namespace week_keys {
inline constexpr SettingKey listfile{u"listfile", u"list.emp"};
inline constexpr SettingKey baud_rate{u"波特率", u"9600"};
inline constexpr SettingKey port{u"port", nullptr};
inline constexpr SettingKey on_code{u"开代码", u"42"};
inline constexpr SettingKey off_code{u"关代码", u"41"};
inline constexpr SettingKey query_code{u"查态码", u"43"};
inline constexpr SettingKey on_reply{u"开态码", u"42"};
inline constexpr SettingKey off_reply{u"关态码", u"41"};
inline constexpr SettingKey skin{u"skin", nullptr};
inline constexpr SettingKey title{u"标题", nullptr};
inline constexpr SettingKey password{u"password", nullptr};
inline constexpr SettingKey random{u"随机", nullptr};
inline constexpr SettingKey amp_lead{u"电源开提前时间", nullptr};
inline constexpr SettingKey broadcast{u"gua", nullptr};
inline constexpr SettingKey station_index{u"电台索引", nullptr};
inline constexpr SettingKey weather_city{u"天气预报城市", nullptr};
inline constexpr SettingKey city_homophone{u"城市同音", nullptr};
inline constexpr SettingKey timetable_state{u"打铃状态", nullptr};
}  // namespace week_keys

// base_dir + "/week.ini"
QString settings_path(const QString& base_dir);

// The key's value; its default when the key or the file is missing. A key that is
// present with nothing after "=" reads as "".
QString read_setting(const QString& base_dir, const SettingKey& key);
// Sets one key, creating file and section when missing. A failed write is not reported.
void write_setting(const QString& base_dir, const SettingKey& key, const QString& value);
