#pragma once

#include <chrono>

namespace oravela {

enum class ResponseKind { Json, Bytes };

// Time-outs of one call; zero means "none". Connect covers reaching the service, send the upload of the
// request (without a limit of its own, an upload that stops moving still ends after the receive limit),
// receive the wait for the answer (restarted by every chunk that arrives). Answer bounds the whole
// answer from the moment the request has left (never below the receive limit), so an answer that trickles
// in byte by byte cannot hold a screen for minutes.
struct CallOptions
{
    std::chrono::milliseconds connect { 15000 };
    std::chrono::milliseconds send { 0 };
    std::chrono::milliseconds receive { 15000 };
    ResponseKind response = ResponseKind::Json;
    std::chrono::milliseconds answer { 45000 };

    bool operator==(const CallOptions&) const = default;

    static CallOptions standard() { return {}; }
    // PDF documents and exported files.
    static CallOptions pdf()
    {
        return { std::chrono::seconds(180), std::chrono::seconds(180), std::chrono::seconds(180), ResponseKind::Bytes };
    }
    // Multipart uploads.
    static CallOptions upload()
    {
        return { std::chrono::seconds(180), std::chrono::seconds(600), std::chrono::seconds(600), ResponseKind::Json };
    }
    // Requests answered by an AI model.
    static CallOptions ai()
    {
        return { std::chrono::seconds(15), std::chrono::seconds(300), std::chrono::seconds(300), ResponseKind::Json };
    }
    // Signing with a cloud certificate (the provider asks the signer on a phone).
    static CallOptions cloudSign()
    {
        return { std::chrono::seconds(180), std::chrono::seconds(180), std::chrono::seconds(180), ResponseKind::Json };
    }
    // Transcription work: speech recognition plus AI can take many minutes.
    static CallOptions transcription()
    {
        return { std::chrono::seconds(180), std::chrono::seconds(1800), std::chrono::seconds(1800),
            ResponseKind::Json };
    }
    // No time-out at all.
    static CallOptions none()
    {
        return { std::chrono::milliseconds(0), std::chrono::milliseconds(0), std::chrono::milliseconds(0),
            ResponseKind::Json };
    }
    // The client's connect time-out with the given receive limit and no send limit (one-off calls such as a
    // survey answer).
    static CallOptions receiveOnly(std::chrono::milliseconds receive)
    {
        return { std::chrono::seconds(15), std::chrono::milliseconds(0), receive, ResponseKind::Json };
    }
};

} // namespace oravela
