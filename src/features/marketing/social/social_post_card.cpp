#include "features/marketing/social/social_post_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int contentLines = 4;

// The text cut to four lines at the width it gets, ending in an ellipsis when it is longer.
class ClampedTextLabel : public QLabel
{
public:
    ClampedTextLabel(QString text, QWidget* parent)
        : QLabel(parent)
        , m_full(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setObjectName(QStringLiteral("socialPostContent"));
        setToolTip(QString());
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(m_full);
    }

    const QString& fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const QFontMetrics metrics(font());
        const int limit = metrics.lineSpacing() * contentLines;
        QString shown = m_full;
        const auto height = [&](const QString& text) {
            return metrics.boundingRect(QRect(0, 0, width(), 100000), Qt::TextWordWrap, text).height();
        };
        if (width() > 0 && height(shown) > limit) {
            qsizetype low = 0;
            qsizetype high = m_full.size();
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (height(m_full.left(middle) + QStringLiteral("…")) <= limit)
                    low = middle;
                else
                    high = middle - 1;
            }
            shown = m_full.left(low).trimmed() + QStringLiteral("…");
        }
        if (shown != text())
            setText(shown);
    }

private:
    QString m_full;
};

void addBadge(FlowLayout* flow, QWidget* host, const QString& label, BadgeTone tone, QStringView icon = {})
{
    const QIcon mark = icon.isEmpty() ? QIcon() : themedIcon(icon, badgeColors(tone).text);
    flow->addWidget(new AppBadge(label, tone, mark, host));
}

} // namespace

QWidget* makeSocialPostCard(const QJsonObject& post, const SocialPostCardLook& look, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("socialPostCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#socialPostCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(appColors().surface.name(), appColors().border.name()));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* badges = new QWidget(card);
    auto* flow = new FlowLayout(badges, 6, 6);
    const QString status = socialPostStatus(post);
    addBadge(flow, badges, socialPostStatusLabel(status), socialPostStatusTone(status));
    for (const SocialBadgeText& destination : look.destinations)
        addBadge(flow, badges, destination.label, BadgeTone::sage, destination.icon);
    if (look.schedule)
        addBadge(flow, badges, *look.schedule, BadgeTone::neutral, u"schedule");
    top->addWidget(badges, 1);
    auto* actions = new AppIconButton(AppIconKind::settings, QStringLiteral("Ações"), card, 20, 36);
    actions->setObjectName(QStringLiteral("socialPostActions"));
    actions->setIconName(QStringLiteral("more_vert"));
    top->addWidget(actions, 0, Qt::AlignTop);
    layout->addLayout(top);
    if (const QString content = readText(post, u"content"); !content.isEmpty())
        layout->addWidget(new ClampedTextLabel(content, card));
    QObject::connect(actions, &AppIconButton::clicked, card, [actions, fill = look.fillMenu] {
        auto* menu = new QMenu(actions);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fill(*menu);
        menu->popup(actions->mapToGlobal(QPoint(0, actions->height())));
    });
    return card;
}

} // namespace oravela
