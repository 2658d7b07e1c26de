#pragma once

#include "core/json/json_read.h"
#include "features/whatsapp/widgets/whatsapp_tag_picker.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace oravela {

class FlowLayout;

// The conversation's tags as chips with a remove button, and "Etiqueta" to put another one (picked or
// created in the picker). Each change is a single request; the list the service answers with replaces the
// chips and goes to the host. Only one change runs at a time.
class WhatsAppTagsSection : public QWidget
{
    Q_OBJECT

public:
    using TagsChanged = std::function<void(const JsonList&)>;

    WhatsAppTagsSection(QString conversationId, JsonList tags, TagsChanged onTagsChanged, QWidget* parent = nullptr);

    const QString& conversationId() const { return m_conversationId; }
    const JsonList& tags() const { return m_tags; }
    // The host's newer list and callback; a change on its way still replaces the list with its answer.
    void setTags(JsonList tags, TagsChanged onTagsChanged);
    QPushButton* addChip() const { return m_add; }
    bool isBusy() const { return m_busy; }

private:
    void redraw();
    QCoro::Task<> add();
    // The clinic's tags read, then the user's pick among those the conversation lacks; none on a failure.
    QCoro::Task<std::optional<WhatsAppTagChoice>> chooseTag();
    QCoro::Task<> run(std::function<QCoro::Task<JsonList>()> change);

    QString m_conversationId;
    JsonList m_tags;
    TagsChanged m_onTagsChanged;
    FlowLayout* m_flow;
    QPushButton* m_add;
    bool m_busy = false;
    // The tag list is being read or the picker is up: a second press waits for this one.
    bool m_adding = false;
};

} // namespace oravela
