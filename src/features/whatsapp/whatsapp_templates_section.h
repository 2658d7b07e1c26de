#pragma once

#include "core/json/json_read.h"
#include "features/whatsapp/models/whatsapp_template_rules.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QGridLayout;
class QLabel;

namespace oravela {

class AppCreateButton;
class AppSurfaceCard;

// The clinic's ready messages as a grid of cards, with their create, edit and delete for whoever has the
// rights. It loads nothing itself: its owner hands the records in (setTemplates) and gives the reload the
// section awaits after each change. `showHeader` shows the title and its explanation (the WhatsApp
// settings do; a page with a title of its own does not).
class WhatsAppTemplatesSection : public QWidget
{
    Q_OBJECT

public:
    WhatsAppTemplatesSection(
        JsonList templates, std::function<QCoro::Task<>()> onChanged, bool showHeader, QWidget* parent = nullptr);
    ~WhatsAppTemplatesSection() override;

    void setTemplates(JsonList templates);
    // The cards shown, in order.
    QList<AppSurfaceCard*> cards() const { return m_cards; }
    int columns() const { return m_columns; }

    QCoro::Task<> showTemplateDialog(std::optional<QJsonObject> record);
    QCoro::Task<> deleteTemplate(QString id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void layOutCards();
    AppSurfaceCard* buildCard(const QJsonObject& record, bool canWrite, bool canDelete);

    JsonList m_templates;
    std::function<QCoro::Task<>()> m_onChanged;
    int m_columns = 0;
    AppCreateButton* m_create = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyMessage = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<AppSurfaceCard*> m_cards;
    // The rights the cards were made for: another session change leaves them with their menu and focus.
    bool m_canWrite = false;
    bool m_canDelete = false;
};

} // namespace oravela
