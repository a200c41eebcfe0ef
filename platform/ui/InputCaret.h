#pragma once
#include <vector>

#include "platform/ui/Graphic.h"

// The caret, selection and composition underline of a text field, drawn over its text.
// The field creates it as the text's child "Caret" and sets its quads.
class InputCaret final : public Graphic {
public:
    InputCaret() { raycastTarget = false; }
    // Quads in the text's local units; `version` changes whenever they change.
    void SetQuads(std::vector<UiQuad> quads, uint64_t version);

protected:
    uint64_t MeshHash(const MeshContext& ctx) const override;
    void PopulateMesh(const MeshContext& ctx, std::vector<UiQuad>& out) override;

private:
    std::vector<UiQuad> quads_;
    uint64_t version_ = 0;
};
