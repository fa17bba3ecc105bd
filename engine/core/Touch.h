// One finger (or the mouse) in scene coordinates, and the touch event that carries a list.
#pragma once
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Touch : public Ref {
public:
    static Touch* create(int id, Point location);
    int getId() const { return _id; }
    Point getLocation() const { return _location; }
    Point getPreviousLocation() const { return _previous; }
    Point getStartLocation() const { return _start; }
    // Moves the touch: the old location becomes the previous one.
    void setLocation(Point p) {
        _previous = _location;
        _location = p;
    }

private:
    Touch() = default;
    int _id = 0;
    Point _location, _previous, _start;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Event {
public:
    virtual ~Event() = default;
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    bool _stopped = false;
};

} // namespace eng
