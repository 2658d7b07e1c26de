#pragma once

#include <QString>

#include <exception>

namespace oravela {

// A failure that words itself for the user. The layers that throw (the transport, a shape check) derive
// their failures from it, so turning any failure into text needs no knowledge of who threw it.
class UserFacingFailure : public std::exception
{
public:
    // The text a user reads.
    virtual QString userText() const = 0;
    // The text where the screen has a sentence of its own: a failure with nothing more precise to say
    // answers that sentence.
    virtual QString userText(const QString& fallback) const { return fallback; }
    // A write that may have been done though no answer told so (the answer was lost, cut or unreadable):
    // the screen must not show it as failed nor undo it, and a retry must not do it twice.
    virtual bool outcomeUnknown() const { return false; }
    // For such a write, its own words when the standard sentence says too little (how many of a series
    // are stored); empty for the standard sentence (unconfirmedSaveText).
    virtual QString unconfirmedText() const { return {}; }
};

} // namespace oravela
