/*
 * Abstract interface through which callers read and set a level and a mute flag.
 */
#pragma once

#include "profile/media/Control.h"

namespace media {

class VolumeControl : public Control {
public:
    virtual int getLevel() = 0;
    virtual bool isMuted() = 0;
    virtual int setLevel(int level) = 0;
    virtual void setMute(bool muted) = 0;
};

}  // namespace media
