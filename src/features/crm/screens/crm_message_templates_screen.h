#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

class PageScaffold;
class WhatsAppTemplatesSection;

// The CRM's ready messages ("/crm/mensagens"): the clinic's message templates, listed, created, edited and
// deleted through the WhatsApp module's section, which this page loads for and reloads after each change.
class CrmMessageTemplatesScreen : public QWidget
{
    Q_OBJECT

public:
    static inline const QString loadError = QStringLiteral("Não foi possível carregar as mensagens prontas.");

    explicit CrmMessageTemplatesScreen(QWidget* parent = nullptr);
    ~CrmMessageTemplatesScreen() override;

    WhatsAppTemplatesSection* section() const { return m_section; }
    bool isLoading() const { return m_loading; }

    // Reads the templates; a newer read drops an older answer. Ends when the read did.
    QCoro::Task<> load();
    // The retry and the pull: the placeholder again, then a read.
    void reload();

private:
    void redraw();

    LoadState<JsonList> m_templates;
    bool m_loading = true;
    PageScaffold* m_scaffold;
    WhatsAppTemplatesSection* m_section;
};

} // namespace oravela
