// The profile's connection framework: declared so that a MIDlet using it
// links; this host offers no connections, so every open answers null.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "lang/Lang.h"

namespace media {
// A forward declaration is enough, since shared_ptr can name an incomplete type and the functions
// below return only null pointers.
class InputStream;
}

namespace io {

// Nothing on this host writes to a connection; the type only gives the
// output operations their shape.
class OutputStream;

// The message is not kept; nothing raises it.
class ConnectionNotFoundException : public lang::IOException {
public:
    ConnectionNotFoundException() = default;
    // The text is dropped, so what() and getMessage() give an empty string with either
    // constructor.
    explicit ConnectionNotFoundException(const std::string&) {}
};

// Root of the connection interfaces. The virtual destructor lets a connection be destroyed through
// a pointer to any of them.
class Connection {
public:
    virtual ~Connection() = default;
    virtual void close() = 0;
};

// Connection is a virtual base here and in OutputConnection, so a class that derives from both
// holds one Connection. Without that, converting it to Connection would be ambiguous.
class InputConnection : public virtual Connection {
public:
    virtual std::shared_ptr<media::InputStream> openInputStream() = 0;
    virtual std::shared_ptr<media::InputStream> openDataInputStream() = 0;
};

class OutputConnection : public virtual Connection {
public:
    virtual std::shared_ptr<OutputStream> openOutputStream() = 0;
    virtual std::shared_ptr<OutputStream> openDataOutputStream() = 0;
};

// Joins the two directions and adds nothing; close and the four open operations remain pure
// virtual.
class StreamConnection : public InputConnection, public OutputConnection {};

class ContentConnection : public StreamConnection {
public:
    // The optional keeps an absent value distinct from an empty text; getType does the same.
    virtual std::optional<std::string> getEncoding() = 0;
    virtual int64_t getLength() = 0;
    virtual std::optional<std::string> getType() = 0;
};

// Adds only constants to ContentConnection, so it stays abstract and an implementation must supply
// all the inherited operations.
class HttpConnection : public ContentConnection {
public:
    static constexpr const char* HEAD = "HEAD";
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
    // These are the standard HTTP status codes. HTTP_VERSION, at the end of the list, is status
    // 505 and not a protocol version number.
    static constexpr int HTTP_OK = 200, HTTP_CREATED = 201, HTTP_ACCEPTED = 202, HTTP_NOT_AUTHORITATIVE = 203;
    static constexpr int HTTP_NO_CONTENT = 204, HTTP_RESET = 205, HTTP_PARTIAL = 206;
    static constexpr int HTTP_MULT_CHOICE = 300, HTTP_MOVED_PERM = 301, HTTP_MOVED_TEMP = 302;
    static constexpr int HTTP_SEE_OTHER = 303, HTTP_NOT_MODIFIED = 304, HTTP_USE_PROXY = 305, HTTP_TEMP_REDIRECT = 307;
    static constexpr int HTTP_BAD_REQUEST = 400, HTTP_UNAUTHORIZED = 401, HTTP_PAYMENT_REQUIRED = 402;
    static constexpr int HTTP_FORBIDDEN = 403, HTTP_NOT_FOUND = 404, HTTP_BAD_METHOD = 405;
    static constexpr int HTTP_NOT_ACCEPTABLE = 406, HTTP_PROXY_AUTH = 407, HTTP_CLIENT_TIMEOUT = 408;
    static constexpr int HTTP_CONFLICT = 409, HTTP_GONE = 410, HTTP_LENGTH_REQUIRED = 411;
    static constexpr int HTTP_PRECON_FAILED = 412, HTTP_ENTITY_TOO_LARGE = 413, HTTP_REQ_TOO_LONG = 414;
    static constexpr int HTTP_UNSUPPORTED_TYPE = 415, HTTP_UNSUPPORTED_RANGE = 416, HTTP_EXPECT_FAILED = 417;
    static constexpr int HTTP_INTERNAL_ERROR = 500, HTTP_NOT_IMPLEMENTED = 501, HTTP_BAD_GATEWAY = 502;
    static constexpr int HTTP_UNAVAILABLE = 503, HTTP_GATEWAY_TIMEOUT = 504, HTTP_VERSION = 505;
};

class Connector {
public:
    // The modes combine as bits: READ | WRITE is 1 | 2 = 3, which is READ_WRITE.
    static constexpr int READ = 1, WRITE = 2, READ_WRITE = 3;

    // The overloads ignore their arguments and throw nothing, so a caller learns of the refusal
    // only by testing the pointer before using it.
    static std::shared_ptr<Connection> open(const std::string&) { return nullptr; }
    static std::shared_ptr<Connection> open(const std::string&, int) { return nullptr; }
    static std::shared_ptr<Connection> open(const std::string&, int, bool) { return nullptr; }
    // The stream shortcuts return null directly, without going through open.
    static std::shared_ptr<media::InputStream> openInputStream(const std::string&) { return nullptr; }
    static std::shared_ptr<media::InputStream> openDataInputStream(const std::string&) { return nullptr; }
    static std::shared_ptr<OutputStream> openOutputStream(const std::string&) { return nullptr; }
    static std::shared_ptr<OutputStream> openDataOutputStream(const std::string&) { return nullptr; }
};

}  // namespace io
