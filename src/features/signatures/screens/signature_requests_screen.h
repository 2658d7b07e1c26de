#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class PageScaffold;

// "Solicitações de assinatura": the prescriptions and documents colleagues asked this professional to
// sign, newest first; each is looked at, signed with the professional's certificate or refused.
class SignatureRequestsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SignatureRequestsScreen(QWidget* parent = nullptr);

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    // Requests whose decision is on its way, or waits for the list to be read again.
    bool isBusy(const QString& requestId) const;

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void decide(const QJsonObject& request, bool approve);
    void send(const QJsonObject& request, bool approve);
    void view(const QJsonObject& request);

    LoadState<JsonList> m_state;
    QSet<QString> m_deciding;
    QSet<QString> m_settling;
    // Keys of each decision, kept while its answer is unknown so that deciding again is the same write.
    QHash<QString, WriteAction> m_decisionWrites;
    PageScaffold* m_scaffold = nullptr;
    QVBoxLayout* m_cards = nullptr;
    bool m_compact = false;
};

} // namespace oravela
