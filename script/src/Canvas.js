// A view that the application draws on: onDraw(ctx) runs at every paint with a
// context whose fillStyle, strokeStyle, lineWidth, font and textAlign can be
// assigned (reading one gives "Not Supported"). With "autoclear" the canvas is
// cleared before each draw; "animate" repaints it continuously.
var React = require('react');

var assignable = ['fillStyle', 'strokeStyle', 'lineWidth', 'font', 'textAlign'];

// The native context's methods, with its setters as assignable properties.
function drawingContext(nativeContext) {
  var context = Object.create(nativeContext);

  assignable.forEach(function (name) {
    var setter = nativeContext['__set' + name.charAt(0).toUpperCase() + name.slice(1)];

    Object.defineProperty(context, name, {
      get: function () { return 'Not Supported'; },
      set: function (value) { setter(value); }
    });
  });

  return context;
}

class Canvas extends React.Component {
  constructor(props) {
    super(props);
    this.width = 0;
    this.height = 0;
    this.onDraw = this.onDraw.bind(this);
    this.onMeasure = this.onMeasure.bind(this);
  }

  onMeasure(e) {
    this.width = Math.ceil(e.width);
    this.height = Math.ceil(e.height);

    if (typeof this.props.onMeasure === 'function')
      this.props.onMeasure(e);
  }

  onDraw(nativeContext) {
    var context = drawingContext(nativeContext);

    if (this.props.autoclear)
      context.clearRect(0, 0, this.width, this.height);

    if (typeof this.props.onDraw === 'function')
      this.props.onDraw(context);
  }

  render() {
    var props = Object.assign({}, this.props, { onDraw: this.onDraw, onMeasure: this.onMeasure });
    delete props.autoclear;
    return React.createElement('CanvasView', props);
  }
}

module.exports = Canvas;
