#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <utility>

namespace oravela {

// `save` as a dialog runs it from its own button, noting in `ran` that it did. An answer given for the
// dialog in advance (ModalAnswers) never reaches the button: whoever opened the dialog then saves that
// answer itself, when `ran` is still false.
template <typename Value>
std::function<QCoro::Task<>(Value)> agendaCountedSave(
    std::function<QCoro::Task<>(Value)> save, std::shared_ptr<bool> ran)
{
    if (!save)
        return {};
    return [save = std::move(save), ran = std::move(ran)](Value value) {
        *ran = true;
        return save(std::move(value));
    };
}

} // namespace oravela
