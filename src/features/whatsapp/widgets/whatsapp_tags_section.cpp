/*
 * Shows a conversation's tags as chips and sends the changes made to them. The add button goes
 * through add(), chooseTag() and the picker before reaching run(), while a chip's remove button
 * calls run() directly. run() disables the buttons through m_busy, awaits the request and takes
 * the answered list as the new m_tags. The widget can be destroyed during a wait, so its
 * coroutines hold a QPointer and check it before touching members again.
 */
#include "features/whatsapp/widgets/whatsapp_tags_section.h"

#include "core/api/inbox/inbox_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/color_text.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/models/whatsapp_tag_rules.h"
#include "features/whatsapp/widgets/whatsapp_tag_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace oravela {

namespace {

// A name takes two requests in order, since attaching needs the id the created tag comes back
// with; an existing tag goes straight to attaching. The parameters are values because the
// coroutine outlives the caller's expression. A failure in either request travels to the catch in
// run().
QCoro::Task<JsonList> whatsAppAttachChosenTag(QString conversationId, WhatsAppTagChoice choice)
{
    InboxApi& inbox = readProvider(inboxApiProvider);
    QJsonObject tag;
    if (const QString* name = std::get_if<QString>(&choice)) {
        const std::optional<QString> noColor;
        QCoro::Task<QJsonObject> creating = inbox.createConversationTag(*name, noColor);
        auto awaitedTag = co_await std::move(creating);
        tag = std::move(awaitedTag);
    } else {
        tag = std::get<QJsonObject>(choice);
    }
    const QString tagId = jsonIdAsString(tag.value(u"id")).value_or(QString());
    QCoro::Task<JsonList> attaching = inbox.attachConversationTag(conversationId, tagId);
    co_return co_await std::move(attaching);
}

} // namespace

WhatsAppTagsSection::WhatsAppTagsSection(
    QString conversationId, JsonList tags, TagsChanged onTagsChanged, QWidget* parent)
    : QWidget(parent)
    , m_conversationId(std::move(conversationId))
    , m_tags(std::move(tags))
    , m_onTagsChanged(std::move(onTagsChanged))
    , m_flow(new FlowLayout(this, 6, 6))
{
    setObjectName(QStringLiteral("whatsAppTagsSection"));
    m_flow->setContentsMargins(0, 0, 0, 0);
    // Made once and kept through every redraw(), which puts it back after the last chip.
    m_add = new QPushButton(QIcon(iconPixmap(u"label", appColors().inkMuted, 14)), QStringLiteral("Etiqueta"), this);
    m_add->setObjectName(QStringLiteral("whatsAppAddTag"));
    m_add->setToolTip(QStringLiteral("Pôr etiqueta"));
    m_add->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 2px 10px; }")
                             .arg(appColors().border.name()));
    // The returned task is dropped: QCoro starts the coroutine at once and it runs on without it.
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    redraw();
}

// The callback is replaced even when the list is equal, as the host may pass a new one with the
// same tags. An equal list skips the rebuild.
void WhatsAppTagsSection::setTags(JsonList tags, TagsChanged onTagsChanged)
{
    m_onTagsChanged = std::move(onTagsChanged);
    if (tags == m_tags)
        return;
    m_tags = std::move(tags);
    redraw();
}

void WhatsAppTagsSection::redraw()
{
    while (m_flow->count() > 0) {
        // takeAt() hands the layout item over, so it is deleted below; the item does not own its
        // widget, which is why chips are disposed of separately.
        QLayoutItem* item = m_flow->takeAt(0);
        // Out of the tree at once (a search for the chips never meets an old one), deleted once the event is
        // over (a chip may be the sender of the click that redraws).
        if (QWidget* chip = item->widget(); chip != m_add) {
            chip->hide();
            chip->setParent(nullptr);
            chip->deleteLater();
        }
        delete item;
    }
    for (const QJsonObject& tag : m_tags) {
        auto* chip = new QWidget(this);
        chip->setObjectName(QStringLiteral("whatsAppTagChip"));
        chip->setAttribute(Qt::WA_StyledBackground);
        QColor tint = parseHexColor(readOptionalText(tag, u"color"));
        tint.setAlphaF(0.15);
        // Alpha comes first in this notation: a tag of #ff0000 at 15% becomes #26ff0000.
        chip->setStyleSheet(QStringLiteral("#whatsAppTagChip { background: %1; border-radius: 12px; }")
                                .arg(tint.name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 2, 4, 2);
        row->setSpacing(2);
        auto* name = new QLabel(tag.value(u"name").toString(), chip);
        name->setTextFormat(Qt::PlainText);
        row->addWidget(name);
        auto* remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("whatsAppRemoveTag"));
        remove->setIcon(QIcon(iconPixmap(u"close", appColors().inkMuted, 12)));
        remove->setToolTip(QStringLiteral("Tirar etiqueta"));
        remove->setAutoRaise(true);
        remove->setEnabled(!m_busy);
        const QString tagId = jsonIdAsString(tag.value(u"id")).value_or(QString());
        // Captures the id and not the chip, because run() redraws before it builds the request and
        // that discards this chip. The inner lambda copies the conversation id too, so the request
        // needs nothing from the widget.
        connect(remove, &QToolButton::clicked, this, [this, tagId] {
            run([conversation = m_conversationId, tagId] {
                return readProvider(inboxApiProvider).detachConversationTag(conversation, tagId);
            });
        });
        row->addWidget(remove);
        m_flow->addWidget(chip);
    }
    m_flow->addWidget(m_add);
    m_add->setEnabled(!m_busy);
}

// Pressing again while the tags load or the picker is open ends at once through m_adding. That
// flag is released before run() starts, and from then on m_busy keeps the button disabled.
QCoro::Task<> WhatsAppTagsSection::add()
{
    if (m_adding)
        co_return;
    QPointer<WhatsAppTagsSection> self(this);
    m_adding = true;
    QCoro::Task<std::optional<WhatsAppTagChoice>> choosing = chooseTag();
    const std::optional<WhatsAppTagChoice> choice = co_await std::move(choosing);
    if (!self)
        co_return;
    m_adding = false;
    if (!choice)
        co_return;
    // The choice and conversation id are copied into the function, which run() keeps in its own
    // frame until the request ends.
    const std::function<QCoro::Task<JsonList>()> attach
        = [conversation = m_conversationId, chosen = *choice] { return whatsAppAttachChosenTag(conversation, chosen); };
    co_await run(attach);
}

// A failed load and a cancelled pick both give none, so add() need not tell them apart; the
// failure has already shown its notice here.
QCoro::Task<std::optional<WhatsAppTagChoice>> WhatsAppTagsSection::chooseTag()
{
    QPointer<WhatsAppTagsSection> self(this);
    JsonList all;
    try {
        QCoro::Task<JsonList> loading = readProvider(inboxApiProvider).getConversationTags();
        auto awaitedAll = co_await std::move(loading);
        all = std::move(awaitedAll);
    } catch (...) {
        if (self)
            AppNotice::error(
                this, errorNotice(QStringLiteral("Não foi possível carregar as etiquetas"), std::current_exception()));
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    // m_tags is read after the load, so a list set by the host in the meantime counts when the
    // attached tags are left out.
    QCoro::Task<std::optional<WhatsAppTagChoice>> picking = pickWhatsAppTag(this, whatsAppAvailableTags(all, m_tags));
    std::optional<WhatsAppTagChoice> choice = co_await std::move(picking);
    co_return choice;
}

// Runs one change, given as a function so that the request starts only after the buttons are
// disabled, and inside the try, where a failure to start it is caught as well.
QCoro::Task<> WhatsAppTagsSection::run(std::function<QCoro::Task<JsonList>()> change)
{
    QPointer<WhatsAppTagsSection> self(this);
    // Set before redraw(), which reads it to enable or disable the buttons.
    m_busy = true;
    redraw();
    try {
        QCoro::Task<JsonList> changing = change();
        const JsonList tags = co_await std::move(changing);
        if (!self)
            co_return;
        m_tags = tags;
        m_busy = false;
        redraw();
        // The host hears last, once the new chips are drawn and the busy flag is cleared.
        m_onTagsChanged(tags);
        co_return;
    } catch (...) {
        if (self)
            AppNotice::error(
                this, errorNotice(QStringLiteral("Não foi possível salvar a etiqueta"), std::current_exception()));
    }
    if (!self)
        co_return;
    // After a failure m_tags was not replaced by any answer, so the same chips return with their
    // buttons enabled.
    m_busy = false;
    redraw();
}

} // namespace oravela

#include "moc_whatsapp_tags_section.cpp"
