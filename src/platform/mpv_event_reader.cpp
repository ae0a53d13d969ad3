/*
 * Runs a thread that blocks on an mpv core's event queue, copies each event into an MpvNews of
 * plain values and hands them to deliver in batches; the destructor wakes and joins that thread.
 */
#include "platform/mpv_event_reader.h"

#include <QByteArray>

#include <mpv/client.h>

namespace {

MpvNews news_of(const mpv_event& event) {
    MpvNews news;
    news.event = event.event_id;
    news.reply = event.reply_userdata;
    news.error = event.error;
    switch (event.event_id) {
        case MPV_EVENT_COMMAND_REPLY: {
            // A load's reply carries a map; only its "playlist_entry_id" integer is kept, and any
            // other result format leaves has_value false.
            const mpv_node& result = static_cast<const mpv_event_command*>(event.data)->result;
            news.has_value = result.format == MPV_FORMAT_NODE_MAP;
            if (!news.has_value) break;
            const mpv_node_list* fields = result.u.list;
            for (int i = 0; i < fields->num; ++i)
                if (qstrcmp(fields->keys[i], "playlist_entry_id") == 0 &&
                    fields->values[i].format == MPV_FORMAT_INT64)
                    news.entry = fields->values[i].u.int64;
            break;
        }
        case MPV_EVENT_START_FILE:
            news.entry = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            news.entry = end->playlist_entry_id;
            news.end_reason = end->reason;
            news.inserted_entry = end->playlist_insert_id;
            news.inserted_count = end->playlist_insert_num_entries;
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE:
        case MPV_EVENT_GET_PROPERTY_REPLY: {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            if (property->format == MPV_FORMAT_DOUBLE) {
                news.has_value = true;
                news.value = *static_cast<const double*>(property->data);
            } else if (property->format == MPV_FORMAT_FLAG) {
                news.has_value = true;
                // A flag comes as an int and is folded to 0 or 1, so both formats share the double
                // value field.
                news.value = *static_cast<const int*>(property->data) != 0 ? 1 : 0;
            }
            break;
        }
        default:
            break;
    }
    return news;
}

}  // namespace

MpvEventReader::MpvEventReader(std::shared_ptr<mpv_handle> mpv, Deliver deliver)
    : mpv_(std::move(mpv)), deliver_(std::move(deliver)), thread_([this] { read(); }) {}

MpvEventReader::~MpvEventReader() {
    stopping_ = true;
    // Waking the core makes the blocked mpv_wait_event return MPV_EVENT_NONE, so read() sees
    // stopping_ and ends before the join.
    mpv_wakeup(mpv_.get());
    thread_.join();
}

void MpvEventReader::read() {
    while (!stopping_) {
        std::vector<MpvNews> batch;
        // The first wait blocks until an event comes; the next ones use a zero timeout and stop at
        // MPV_EVENT_NONE, so one batch holds everything queued at that moment.
        for (const mpv_event* event = mpv_wait_event(mpv_.get(), -1);
             event->event_id != MPV_EVENT_NONE; event = mpv_wait_event(mpv_.get(), 0)) {
            if (event->event_id == MPV_EVENT_SHUTDOWN) return;
            batch.push_back(news_of(*event));
        }
        // A batch taken after stopping_ is set is dropped rather than delivered.
        if (!batch.empty() && !stopping_) deliver_(std::move(batch));
    }
}
