#include "game/kit/ToolkitCanvas.h"
#include "profile/rms/RecordStore.h"

namespace kit {

namespace {

// Closes the store on every road out, so that a failure never leaves it in
// the open-store table, which would fill up and make later opens fail.
struct StoreCloser {
    std::shared_ptr<rms::RecordStore> store;
    ~StoreCloser() {
        if (!store) return;
        try {
            store->closeRecordStore();
        } catch (const lang::Exception&) {
        }
    }
};

}  // namespace

std::optional<lang::Bytes> ToolkitCanvas::loadRecord(const std::string& name) {
    std::optional<lang::Bytes> result;
    try {
        StoreCloser closer{rms::RecordStore::openRecordStore(name, false)};
        if (closer.store) result = closer.store->getRecord(1);
    } catch (const lang::Exception&) {
    }
    return result;
}

void ToolkitCanvas::saveRecord(const std::string& name, const std::optional<lang::Bytes>& data) {
    try {
        if (!data) {
            rms::RecordStore::deleteRecordStore(name);
            return;
        }
        StoreCloser closer{rms::RecordStore::openRecordStore(name, true)};
        if (!closer.store) return;
        const int length = int(data->size());
        if (closer.store->getNumRecords() > 0)
            closer.store->setRecord(1, *data, 0, length);
        else
            closer.store->addRecord(*data, 0, length);
    } catch (const lang::Exception&) {
    }
}

}  // namespace kit
