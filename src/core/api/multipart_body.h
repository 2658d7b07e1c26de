#pragma once

#include "core/api/api_request.h"

#include <QByteArray>

namespace oravela {

// A multipart form as bytes, with the "Content-Type" naming its boundary: built here rather than by
// QHttpMultiPart so that the body can go out through a SingleSendBody.
struct MultipartBody
{
    QByteArray contentType;
    QByteArray bytes;
};

// `boundary` must not occur in the form's values; empty picks a random one.
MultipartBody encodeMultipart(const MultipartForm& form, QByteArray boundary = {});

} // namespace oravela
