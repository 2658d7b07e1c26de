/*
 * Lays out one access request in a row, with its texts on the left and the answer button on the
 * right. Everything shown is read from the request map once, in the constructor, so a changed
 * request needs a new card.
 */
#include "features/access/widgets/access_request_card.h"

#include "core/json/json_read.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/access/models/access_request_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

AccessRequestCard::AccessRequestCard(
    const QJsonObject& request, std::function<void(const QJsonObject&)> onRespond, QWidget* parent)
    : AppSurfaceCard(parent)
    , m_name(accessRequesterName(request))
    , m_respond(makeFilledButton(QStringLiteral("Responder")))
{
    setObjectName(QStringLiteral("accessRequestCard"));
    setPadding({ 16, 12, 16, 12 });
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* who = new QHBoxLayout;
    who->setSpacing(8);
    const QString avatarUrl = readText(readMap(request, u"requester"), u"avatar_url");
    who->addWidget(new PatientAvatar(m_name, avatarUrl, 16, false, content));
    who->addWidget(makeWrappedLabel(m_name, content, "subtitle"), 1);
    texts->addLayout(who);
    texts->addWidget(makeWrappedLabel(accessRequestDescription(request), content, "muted"));
    const QString message = accessRequestQuotedMessage(request);
    // Without a message no label is added, so the column keeps no empty line or extra spacing.
    if (!message.isEmpty()) {
        QLabel* quoted = makeWrappedLabel(message, content, "muted");
        quoted->setObjectName(QStringLiteral("accessRequestMessage"));
        quoted->setStyleSheet(QStringLiteral("font-style: italic;"));
        texts->addWidget(quoted);
    }
    // The texts take all the spare width, and the button keeps its own size, centred in height.
    row->addLayout(texts, 1);
    row->addWidget(m_respond, 0, Qt::AlignVCenter);
    setContent(content);
    // The lambda holds its own copy of the request, so the callback gets the map the card was
    // drawn from. onRespond is called without a check and must be set.
    connect(
        m_respond, &QPushButton::clicked, this, [request, onRespond = std::move(onRespond)] { onRespond(request); });
}

} // namespace oravela

#include "moc_access_request_card.cpp"
