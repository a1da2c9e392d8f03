/*
 * Takes a base colour from the object's text, image or sprite and derives the shown colour from it
 * and the shared ScreenTint filter. Enabling runs InitComponent before UpdateColor, because
 * UpdateColor writes only through references that are already set. Each colour written to the text
 * or image is remembered, so the next enabling can tell it from a new base colour.
 */
#include "foundation/TextGrayscale.h"

#include "foundation/ScreenTint.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

void TextGrayscale::OnEnable() {
    InitComponent();
    UpdateColor();
}

void TextGrayscale::InitComponent() {
    // Copied first, since the text step may overwrite originColor before the image step needs the
    // old value.
    const engine::Color kept = originColor;
    if (!text) text = GetComponent<engine::Text>();
    if (engine::Text* t = text.get()) {
        const engine::Color c = t->color();
        originColor = textTinted_ && c == textWritten_ ? kept : c;
    }
    if (!image) image = GetComponent<engine::Image>();
    if (engine::Image* i = image.get()) {
        const engine::Color c = i->color();
        originColor = imageTinted_ && c == imageWritten_ ? kept : c;
    }
    if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* s = sprite.get()) originColor = s->color();
}

void TextGrayscale::UpdateColor() {
    const ScreenTint::Filter f = ScreenTint::Get();
    const engine::Color o = originColor;
    engine::Color c;
    if (f.screenColor > 0) {
        // The weights add up to 1, so white stays white; pure red becomes 0.299 in all three
        // channels.
        const float g = 0.299f * o.r + 0.587f * o.g + 0.114f * o.b;
        c = engine::Color(g, g, g, o.a);
    } else {
        const engine::Color d = f.defaultColor;
        const float t = f.defaultGrayscale;
        // With t = 0.25, a red of 1 and a default red of 0.2 give 0.8. Alpha is blended too,
        // unlike in the grey case.
        c = engine::Color(o.r + (d.r - o.r) * t, o.g + (d.g - o.g) * t, o.b + (d.b - o.b) * t,
                          o.a + (d.a - o.a) * t);
    }
    if (engine::Text* t = text.get()) {
        t->SetColor(c);
        textWritten_ = c;
        textTinted_ = true;
    }
    if (engine::Image* i = image.get()) {
        i->SetColor(c);
        imageWritten_ = c;
        imageTinted_ = true;
    }
    // The tint goes to the material, not to the renderer's colour, so InitComponent needs no
    // written-colour check for the sprite.
    if (engine::SpriteRenderer* s = sprite.get())
        s->material()->SetColor("_Color", f.currentScreenColor);
}

float TextGrayscale::GetDefaultGrayscale(float origin) {
    return origin + (1 - origin) * ScreenTint::Get().defaultGrayscale;
}

ENGINE_COMPONENT(TextGrayscale, "TextGrayscale", ENGINE_FIELD(TextGrayscale, text),
                 ENGINE_FIELD(TextGrayscale, image), ENGINE_FIELD(TextGrayscale, sprite));

}  // namespace vosk
