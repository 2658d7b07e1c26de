#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace oravela {

class ClinicRealtime;
class EscutaTempoReal;

// Runs `onChange` on every change signal of the signed-in clinic's hub, following the session to the
// hub of another clinic; a page that shows the clinic's records attaches one to reload. Ends with `owner`.
class RealtimeChangeListener : public QObject
{
    Q_OBJECT

public:
    RealtimeChangeListener(QObject* owner, std::function<void()> onChange);
    ~RealtimeChangeListener() override;
    Q_DISABLE_COPY_MOVE(RealtimeChangeListener)

    // Whether a timed poll should run now (see EscutaTempoReal::deveConsultar).
    bool deveConsultar();

private:
    void bind();

    ClinicRealtime& m_realtime;
    std::function<void()> m_onChange;
    std::unique_ptr<EscutaTempoReal> m_escuta;
};

} // namespace oravela
