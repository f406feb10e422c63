#pragma once

#include "NotifyArea.h"

#include <QStringList>
#include <memory>
#include <vector>

// A notification area that records what it is asked to do. Its log belongs to the test, so
// that it outlives the component that owns the fake and can be read after that is destroyed.
class FakeNotifyArea : public TNotifyArea {
public:
    enum class Call { Add, Modify, Delete };

    struct Entry {
        Call call;
        TNotifyIconRecord record;
    };

    struct Log {
        bool present = true;    // what Present() answers
        mutable int asked = 0;  // how often Present() was asked
        bool refuseAdd = false; // Add fails while set
        bool iconShown = false; // the icon is in the area
        std::vector<Entry> calls;
        FakeNotifyArea* area = nullptr; // the living fake, if any

        // The calls in order, as "Add", "Modify" and "Delete".
        QStringList Calls() const {
            static const QString names[] = {QStringLiteral("Add"), QStringLiteral("Modify"),
                                            QStringLiteral("Delete")};
            QStringList result;
            for (const Entry& entry : calls)
                result << names[static_cast<int>(entry.call)];
            return result;
        }

        // A mouse event over the icon, as the desktop reports it.
        void Fire(Mouse event) const {
            if (area && area->OnMouse)
                area->OnMouse(event);
        }
    };

    explicit FakeNotifyArea(Log& log) : log_(log) { log_.area = this; }
    ~FakeNotifyArea() override { log_.area = nullptr; }

    static std::unique_ptr<TNotifyArea> Make(Log& log) {
        return std::make_unique<FakeNotifyArea>(log);
    }

    bool Present() const override {
        ++log_.asked;
        return log_.present;
    }

    bool Add(const TNotifyIconRecord& record) override {
        log_.calls.push_back({Call::Add, record});
        if (!log_.refuseAdd)
            log_.iconShown = true;
        return !log_.refuseAdd;
    }

    void Modify(const TNotifyIconRecord& record) override {
        log_.calls.push_back({Call::Modify, record});
    }

    void Delete(const TNotifyIconRecord& record) override {
        log_.calls.push_back({Call::Delete, record});
        log_.iconShown = false;
    }

private:
    Log& log_;
};
