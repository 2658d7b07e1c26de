#pragma once

#include <chrono>

namespace oravela {

enum class ResponseKind { Json, Bytes };

// Time-outs of one call; zero means "none".
struct CallOptions
{
    std::chrono::milliseconds connect{15000};
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{15000};
    ResponseKind response = ResponseKind::Json;

    static CallOptions standard() { return {}; }
    // PDF documents and exported files.
    static CallOptions pdf() { return {std::chrono::seconds(180), std::chrono::seconds(180), std::chrono::seconds(180), ResponseKind::Bytes}; }
    // Multipart uploads.
    static CallOptions upload() { return {std::chrono::seconds(180), std::chrono::seconds(600), std::chrono::seconds(600), ResponseKind::Json}; }
    // Requests answered by an AI model.
    static CallOptions ai() { return {std::chrono::seconds(15), std::chrono::seconds(300), std::chrono::seconds(300), ResponseKind::Json}; }
    // No time-out at all (public and pharmacy clients).
    static CallOptions none() { return {std::chrono::milliseconds(0), std::chrono::milliseconds(0), std::chrono::milliseconds(0), ResponseKind::Json}; }
};

} // namespace oravela
