// A refresh pressed while the page's read goes unanswered: what stays on screen meanwhile.
#pragma once

#include "fake_service.h"
#include "keyboard_focus.h"
#include "wait_for.h"

#include <QAbstractButton>
#include <QString>

namespace oravela::tests {

// From now on GET `path` gets no answer; presses `refresh` from the keyboard and answers whether the new
// read was asked for.
inline bool refreshWhileReadHangs(FakeService& service, const QString& path, QAbstractButton* refresh)
{
    const std::size_t reads = service.requestsTo("GET", path).size();
    service.replace("GET", path, [](const RecordedRequest&) { return FakeAnswer::hanging(); });
    pressFromKeyboard(refresh);
    return waitUntil([&] { return service.requestsTo("GET", path).size() > reads; });
}

} // namespace oravela::tests
