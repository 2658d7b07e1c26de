/*
 * Lists the ready messages and hands the picked one to the reply helper. The panel keeps no copy
 * of the data: redraw() reads the templates from the chat state, and the visibility and query from
 * the helper, whenever either signals a change. Picking and closing go to the helper, while
 * registering is only signalled to the host. Both objects are held by reference, so they must
 * outlive the panel.
 */
#include "features/whatsapp/widgets/whatsapp_ready_messages_panel.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "features/whatsapp/models/whatsapp_assistant_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"
#include "features/whatsapp/screens/whatsapp_reply_helper.h"
#include "features/whatsapp/widgets/whatsapp_template_row_delegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Holds the row's whole template object, since the visible text carries only its name and first
// line.
constexpr int whatsAppTemplateRole = Qt::UserRole + 1;

} // namespace

WhatsAppReadyMessagesPanel::WhatsAppReadyMessagesPanel(
    WhatsAppChatState& state, WhatsAppReplyHelper& helper, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_helper(helper)
{
    setObjectName(QStringLiteral("whatsAppReadyMessages"));
    // A QWidget subclass needs this attribute to paint a style sheet background; the selector
    // below also depends on the object name set above.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#whatsAppReadyMessages { background: %1; border-top: 1px solid %2; }")
                      .arg(appColors().surface.name(), appColors().border.name()));
    setMaximumHeight(maxPanelHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 8, 4);
    column->setSpacing(2);
    auto* title = new QHBoxLayout;
    auto* name = new QLabel(QStringLiteral("Mensagens prontas"), this);
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    title->addWidget(name, 1);
    QPushButton* add = makeTextButton(QStringLiteral("Cadastrar"), this);
    connect(add, &QPushButton::clicked, this, &WhatsAppReadyMessagesPanel::registerRequested);
    title->addWidget(add);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar templates"), this, 18, 32);
    close->setObjectName(QStringLiteral("whatsAppReadyMessagesClose"));
    // The button does not hide the panel itself: the helper is told, and redraw() follows what
    // templatesShown() then says.
    connect(close, &AppIconButton::clicked, &m_helper, &WhatsAppReplyHelper::closeTemplates);
    title->addWidget(close);
    column->addLayout(title);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("whatsAppReadyMessagesList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setWordWrap(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The view does not take ownership of its delegate, so the list is given as the parent to free
    // it.
    m_list->setItemDelegate(new WhatsAppTemplateRowDelegate(m_list));
    // Enter on a row picks it as a click does.
    connect(m_list, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { m_helper.useTemplate(item->data(whatsAppTemplateRole).toJsonObject()); });
    connect(m_list, &QListWidget::itemClicked, m_list, &QListWidget::itemActivated);
    column->addWidget(m_list, 1);
    m_empty = new QLabel(this);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setWordWrap(true);
    m_empty->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(m_empty);
    connect(&m_helper, &WhatsAppReplyHelper::templatesChanged, this, &WhatsAppReadyMessagesPanel::redraw);
    connect(&m_state, &WhatsAppChatState::changed, this, &WhatsAppReadyMessagesPanel::redraw);
    // Sets the first contents and visibility; it must come after both the list and the empty line
    // exist, as redraw() uses them.
    redraw();
}

// Rebuilds every row instead of comparing old and new, so the selection does not survive a change.
// Rows are refilled even while the panel is hidden, which keeps them current for when it shows.
void WhatsAppReadyMessagesPanel::redraw()
{
    setVisible(m_helper.templatesShown());
    const JsonList shown = whatsAppShownTemplates(m_state.templates(), m_helper.templateQuery());
    m_list->clear();
    for (const QJsonObject& entry : shown) {
        const QString body = entry.value(u"body").toString().section(u'\n', 0, 0);
        // Passing the list as parent also appends the item. A template "Retorno" with the body
        // "Olá!\nTudo bem?" gives the row text "Retorno\nOlá!", and the tooltip keeps both lines
        // of the body.
        auto* item = new QListWidgetItem(entry.value(u"name").toString() + u'\n' + body, m_list);
        item->setData(whatsAppTemplateRole, entry);
        item->setToolTip(entry.value(u"body").toString());
    }
    m_list->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
    // The first argument tells apart a query that matches nothing from having no templates at all.
    m_empty->setText(whatsAppNoTemplatesText(!m_state.templates().isEmpty(), m_helper.templateQuery()));
}

} // namespace oravela

#include "moc_whatsapp_ready_messages_panel.cpp"
