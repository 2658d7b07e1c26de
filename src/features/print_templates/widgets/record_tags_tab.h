#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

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
    void redraw();

    std::optional<QString> m_recordType;
    LoadState<RecordTagsData> m_state;
    JsonList m_tags;
    JsonList m_documentTypes;
    PageScaffold* m_scaffold = nullptr;
    DataCardList* m_cards = nullptr;
};

} // namespace oravela
