// The profile's game-layer classes: they link and do nothing on this host.
// Sprite's transform constants are the ones Graphics::drawRegion takes.
#pragma once

#include <memory>
#include <vector>

namespace lcdui {

class Graphics;
class Image;

// Holds no position, size or visibility, so the getters return 0 or false whatever was set before.
// They are not virtual, so a subclass can hide them but not override them. paint must be supplied
// by each concrete layer.
class Layer {
public:
    virtual ~Layer() = default;
    virtual void move(int, int) {}
    virtual void paint(Graphics& g) = 0;
    virtual void setPosition(int, int) {}
    virtual void setVisible(bool) {}
    int getHeight() const { return 0; }
    int getWidth() const { return 0; }
    int getX() const { return 0; }
    int getY() const { return 0; }
    bool isVisible() const { return false; }

protected:
    Layer() = default;
};

// Needed before its definition because a Sprite::collidesWith overload takes a reference to it.
class TiledLayer;

// Ignores its image, frames, reference pixel and transform; painting one leaves the target
// untouched.
class Sprite : public Layer {
public:
    // Graphics::drawRegion draws 0 to 3 as flips and turns the region for 6; for 4, 5 and 7 it
    // draws the region unturned with a red outline.
    static constexpr int TRANS_NONE = 0, TRANS_MIRROR_ROT180 = 1, TRANS_MIRROR = 2, TRANS_ROT180 = 3;
    static constexpr int TRANS_MIRROR_ROT270 = 4, TRANS_ROT90 = 5, TRANS_ROT270 = 6, TRANS_MIRROR_ROT90 = 7;

    explicit Sprite(const std::shared_ptr<Image>&) {}
    Sprite(const std::shared_ptr<Image>&, int, int) {}
    // Default-constructs the base instead of copying it; Layer has no data members, so nothing is
    // lost.
    Sprite(const Sprite&) : Layer() {}
    void paint(Graphics&) override {}
    virtual void defineCollisionRectangle(int, int, int, int) {}
    virtual void defineReferencePixel(int, int) {}
    // Stays 0 even after setFrameSequence, so a caller must not divide by it.
    virtual int getFrameSequenceLength() { return 0; }
    virtual int getRawFrameCount() { return 0; }
    virtual int getRefPixelX() { return 0; }
    virtual int getRefPixelY() { return 0; }
    virtual void nextFrame() {}
    virtual void prevFrame() {}
    virtual void setFrame(int) {}
    virtual void setFrameSequence(const std::vector<int>&) {}
    virtual void setImage(const std::shared_ptr<Image>&, int, int) {}
    virtual void setRefPixelPosition(int, int) {}
    virtual void setTransform(int) {}
    // No overload reports a hit, not even for a sprite tested against itself.
    bool collidesWith(const std::shared_ptr<Image>&, int, int, bool) const { return false; }
    bool collidesWith(const Sprite&, bool) const { return false; }
    bool collidesWith(const TiledLayer&, bool) const { return false; }
    int getFrame() const { return 0; }
};

// Keeps no grid: a value given to setCell is not returned by getCell, and a loop up to getColumns
// or getRows does not run at all.
class TiledLayer : public Layer {
public:
    TiledLayer(int, int, const std::shared_ptr<Image>&, int, int) {}
    void paint(Graphics&) override {}
    // Returns 0 on every call, so the results cannot tell animated tiles apart.
    virtual int createAnimatedTile(int) { return 0; }
    virtual void fillCells(int, int, int, int, int) {}
    virtual int getAnimatedTile(int) { return 0; }
    virtual int getCell(int, int) { return 0; }
    virtual void setAnimatedTile(int, int) {}
    virtual void setCell(int, int, int) {}
    virtual void setStaticTileSet(const std::shared_ptr<Image>&, int, int) {}
    int getCellHeight() const { return 0; }
    int getCellWidth() const { return 0; }
    int getColumns() const { return 0; }
    int getRows() const { return 0; }
};

}  // namespace lcdui
