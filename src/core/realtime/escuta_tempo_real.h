#pragma once

#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace oravela {

class TempoReal;

// One listener of a hub, for an owner that also polls on a timer: `aoMudar` runs on every change signal,
// and deveConsultar() spares the owner's polls while the socket answers (a poll then needs 30 s of quiet
// since the last one or the last signal); with a silent socket every poll goes. Bound to one hub for good.
class EscutaTempoReal
{
public:
    static constexpr std::chrono::milliseconds pollSpacing { 30'000 };

    EscutaTempoReal(TempoReal& hub, std::function<void()> aoMudar);
    ~EscutaTempoReal();
    EscutaTempoReal(const EscutaTempoReal&) = delete;
    EscutaTempoReal& operator=(const EscutaTempoReal&) = delete;

    void cancelar();
    // Records the poll it allows.
    bool deveConsultar();

private:
    QPointer<TempoReal> m_tempoReal;
    std::function<void()> m_cancelar;
    std::optional<std::chrono::milliseconds> m_ultimaConsulta;
};

} // namespace oravela
