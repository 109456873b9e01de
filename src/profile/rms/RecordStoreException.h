// The record-store error kinds. As the platform's own store errors, they do
// not keep the message given to them.
#pragma once

#include <string>

#include "lang/Lang.h"

namespace rms {

class RecordStoreException : public lang::Exception {
public:
    RecordStoreException() = default;
    explicit RecordStoreException(const std::string&) {}
};

#define RMS_EXCEPTION(Name)                               \
    class Name : public RecordStoreException {            \
    public:                                               \
        Name() = default;                                 \
        explicit Name(const std::string&) {}              \
    }

RMS_EXCEPTION(RecordStoreNotOpenException);
RMS_EXCEPTION(RecordStoreNotFoundException);
RMS_EXCEPTION(RecordStoreFullException);
RMS_EXCEPTION(InvalidRecordIDException);

#undef RMS_EXCEPTION

}  // namespace rms
