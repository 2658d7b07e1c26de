#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/time/period_selection.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/foundation/app_icons.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class FilterStrip;
class PeriodFilter;
class RichTextController;
class RichTextEditor;
class TeamNoteColorPicker;
class TeamNoteTile;

struct PatientNotesInputs
{
    QString patientId;
    // The side panel's short form: no header actions, no filters.
    bool compact = false;
    bool canEdit = false;
    // The patient as the record holds it: fills the variables of an inserted template.
    QJsonObject patient {};
};

// The staff's notes on a patient: a composer on top, then the notes (pinned first) as tiles with their
// pin and menu; the full form adds the archived toggle and the tag and author filters.
class PatientNotesTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientNotesTab(PatientNotesInputs inputs, QWidget* parent = nullptr);
    ~PatientNotesTab() override;

    const LoadState<QJsonObject>& notesState() const { return m_notes; }
    RichTextEditor* composer() const { return m_composer; }
    TeamNoteColorPicker* composerColors() const { return m_colors; }
    // The composer's tag choice (full form, shown while there are tags).
    AppSelectField* composerTag() const { return m_tagChoice; }
    QList<TeamNoteTile*> tiles() const;
    // The period chooser of the full tab; null in the compact one.
    PeriodFilter* periodFilter() const { return m_periodFilter; }

    QCoro::Task<> create();
    // "Inserir modelo": the clinic's published templates in a menu under the button; the chosen one is
    // appended to the composer with its variables filled.
    QCoro::Task<> insertTemplate();
    void duplicate(const QJsonObject& note);
    QCoro::Task<> edit(QJsonObject note);
    QCoro::Task<> remove(QJsonObject note);
    // "Gerenciar tags" of a tag choice: the clinic's note tags in the program's manager over `context`,
    // read again once it closed.
    QCoro::Task<> manageTags(QPointer<QWidget> context);

Q_SIGNALS:
    // The note tags were read again.
    void tagsChanged(const JsonList& tags);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildComposer(QVBoxLayout* column);
    QWidget* buildComposerTools();
    void load();
    void loadTags();
    std::optional<AppSelectManage> tagManage(QWidget* context);
    QCoro::Task<> appendTemplate(QString templateId);
    void redraw();
    void redrawFilters();
    void redrawList();
    void duplicateHeld();
    void scrollComposerIntoView();
    void patch(const QJsonObject& note, QJsonObject changes);
    void reloadIfUnknown(std::exception_ptr error);
    QWidget* filterChip(const QString& icon, const QString& label, bool selected, std::function<void(bool)> onToggle);

    PatientNotesInputs m_inputs;
    LoadState<QJsonObject> m_notes;
    JsonList m_tags;
    QSet<QString> m_expanded;
    // Notes whose deletion is on its way: a second "Excluir" would be refused once the first is done.
    QSet<QString> m_deleting;
    std::optional<QString> m_tagFilter;
    std::optional<QString> m_authorFilter;
    // The composer's tag: chosen, or taken from a duplicated note (the compact form too, which has no
    // choice).
    std::optional<QString> m_composerTag;
    PeriodSelection m_period { QStringLiteral("all"), {}, {} };
    bool m_showArchived = false;
    bool m_creating = false;
    // A note whose answer was lost goes again under its first keys.
    UnansweredSends m_sends;
    // Notes duplicated while the composer's note was saving, for the composer that follows.
    QList<QJsonObject> m_heldCopies;
    bool m_started = false;
    std::unique_ptr<RichTextController> m_controller;

    RichTextEditor* m_composer = nullptr;
    TeamNoteColorPicker* m_colors = nullptr;
    AppSelectField* m_tagChoice = nullptr;
    QPushButton* m_insertTemplate = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_archivedToggle = nullptr;
    FilterStrip* m_filters = nullptr;
    QList<QPointer<QWidget>> m_filterChips;
    PeriodFilter* m_periodFilter = nullptr;
    QWidget* m_list = nullptr;
};

} // namespace oravela
