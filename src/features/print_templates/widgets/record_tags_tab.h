#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "features/print_templates/record_tags_manager.h"

#include <QWidget>

#include <optional>

namespace oravela {

class DataCardList;
class PageScaffold;

// The tags and the document types they may name, read together.
struct RecordTagsData
{
    JsonList tags;
    JsonList documentTypes;
};

// The clinic's record tags, all of them or those of one kind of record. "settings.write" creates, edits and
// deletes; for exam tags "medical_records.exams.create_tags" also creates. System tags never change here.
class RecordTagsTab : public QWidget
{
    Q_OBJECT

public:
    explicit RecordTagsTab(std::optional<QString> recordType = std::nullopt, QWidget* parent = nullptr);
    // A section of a scrolling page: only these kinds, in its own words, as tall as its list.
    RecordTagsTab(RecordTagsSection section, QWidget* parent = nullptr);
    ~RecordTagsTab() override;

    void load();
    const LoadState<RecordTagsData>& state() const { return m_state; }
    JsonList tags() const { return m_tags; }
    bool mayCreate() const;
    bool mayEdit() const;
    DataCardList* cards() const { return m_cards; }
    void openForm(std::optional<QJsonObject> tag);
    void deleteTag(const QJsonObject& tag);

private:
    void build(const QString& title, const QString& subtitle);
    void redraw();
    JsonList shownOf(const JsonList& tags) const;

    std::optional<QString> m_recordType;
    std::optional<RecordTagsSection> m_section;
    LoadState<RecordTagsData> m_state;
    JsonList m_tags;
    JsonList m_documentTypes;
    PageScaffold* m_scaffold = nullptr;
    DataCardList* m_cards = nullptr;
};

} // namespace oravela
