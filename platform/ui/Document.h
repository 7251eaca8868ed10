// A document and the views that show it. The document tells its views about a change with an update
// hint (an integer and, optionally, an object), delivered to each view at once and in the order the
// views were added; the views belong to their frame, the document only knows them.
#pragma once

#include <vector>

#include "platform/ui/Window.h"

namespace ui {

class View;

// What a hint may carry to the views (a picture, for instance).
class UpdateObject {
public:
    virtual ~UpdateObject() = default;
};

class Document : public CommandTarget {
public:
    Document() = default;
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void AddView(View& view);
    void RemoveView(View& view);
    const std::vector<View*>& Views() const { return m_views; }

    // Calls OnUpdate of every view but sender; a view removed by an earlier view's update is skipped.
    void UpdateAllViews(View* sender, int hint = 0, UpdateObject* object = nullptr);

private:
    std::vector<View*> m_views;
};

} // namespace ui
